#pragma once
// The stored names of the setting enumerations: one table per enumeration, read both ways. The
// settings and saves files write and read the enumerations through it, and so does every helper
// or test that turns a setting into text or back, so a name is spelt in one place only.
// Each table has a fallback: a value outside the table is written with the fallback's name, and
// a text that is none of the names (compared exactly, case included) reads as the fallback.
#include <string_view>

#include "store/storage.h"

namespace store {

template <typename E>
struct NamedValue {
  E value;
  const char* name;
};

// One specialisation per stored enumeration: kFallback and kTable, in value order.
template <typename E>
struct StoredNames;

template <>
struct StoredNames<BoardLayout> {
  static constexpr BoardLayout kFallback = BoardLayout::ScrollTray;
  static constexpr NamedValue<BoardLayout> kTable[] = {
      {BoardLayout::Scatter, "scatter"},
      {BoardLayout::Tray, "tray"},
      {BoardLayout::ScrollTray, "scrollTray"},
  };
};

template <>
struct StoredNames<BoardZoomMode> {
  static constexpr BoardZoomMode kFallback = BoardZoomMode::Off;
  static constexpr NamedValue<BoardZoomMode> kTable[] = {
      {BoardZoomMode::Off, "off"},
      {BoardZoomMode::AutoOnPickup, "autoOnPickup"},
      {BoardZoomMode::Pinch, "pinch"},
  };
};

template <>
struct StoredNames<RotationMode> {
  static constexpr RotationMode kFallback = RotationMode::Off;
  static constexpr NamedValue<RotationMode> kTable[] = {
      {RotationMode::Off, "off"},
      {RotationMode::Deg180, "180"},
      {RotationMode::Deg90, "90"},
  };
};

// Every fallback must be a row of its table, or storedName below would never end.
template <typename E>
constexpr bool fallbackListed() {
  for (const NamedValue<E>& n : StoredNames<E>::kTable)
    if (n.value == StoredNames<E>::kFallback) return true;
  return false;
}
static_assert(fallbackListed<BoardLayout>());
static_assert(fallbackListed<BoardZoomMode>());
static_assert(fallbackListed<RotationMode>());

// The name a value is stored under; the fallback's name for a value outside the table.
template <typename E>
constexpr const char* storedName(E value) {
  for (const NamedValue<E>& n : StoredNames<E>::kTable)
    if (n.value == value) return n.name;
  return storedName(StoredNames<E>::kFallback);
}

// The value a stored name stands for; the fallback for any other text.
template <typename E>
constexpr E fromStoredName(std::string_view text) {
  for (const NamedValue<E>& n : StoredNames<E>::kTable)
    if (text == n.name) return n.value;
  return StoredNames<E>::kFallback;
}

}  // namespace store
