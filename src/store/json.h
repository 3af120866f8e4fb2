#pragma once
// A small JSON component for the store's two data files: one plain value type whose every
// member always exists, a reader that turns any error into a null value, and a compact writer
// whose output is the exact byte form of the documents before they are sealed.
// Numbers are read and written with '.' as the decimal point whatever the process locale.
// Nothing here throws or prints; failures are null values and false results.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace js {

struct Value {
  enum Type : int32_t { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };

  // Only the member named by `type` carries meaning; a default value is null.
  int32_t type = Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Value> array;
  std::map<std::string, Value> object;  // ordered by key, bytes compared unsigned

  std::string dump()
      const;  // compact text: no whitespace, keys in byte order; NaN and infinities as null
  int asInt(int def)
      const;  // Number: floor(number + 0.5); outside the int32 range or NaN: -2147483648; else def
  const Value& operator[](const std::string& key) const;  // the member, or a shared null value
  const Value& operator[](std::size_t index) const;       // the element, or a shared null value
  std::size_t size() const;                // elements of an Array, members of an Object, else 0
  bool has(const std::string& key) const;  // an Object holding the key
};

// Values of one type, for building documents.
Value stringValue(const std::string& s);
Value boolValue(bool b);
Value numberValue(double d);
Value objectValue();  // empty

// Arrays and objects nested deeper than this make a document malformed.
constexpr int kMaxDepth = 256;

Value parse(const std::string&
                text);  // the value the text begins with (the rest is ignored); null on any error
bool parseFile(
    const std::string& path,
    Value* out);  // true when the file opened and did not parse to null; else out untouched
bool writeFileAtomic(
    const std::string& path,
    const Value& value);  // writes path + ".tmp", then renames it over path in one step

}  // namespace js
