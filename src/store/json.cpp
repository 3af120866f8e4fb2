// The JSON value, its recursive-descent reader and its compact writer.
#include "store/json.h"

#include <locale.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace js {
namespace {

// The value every missed lookup returns; built on first use so nothing runs before main.
const Value& nullValue() {
  static const Value kNull;
  return kNull;
}

// The C locale as an object of its own: numbers are read with '.' whatever locale the process
// runs under, without ever changing the process locale.
locale_t cNumericLocale() {
  // Created once and kept for the rest of the run. If creation fails the handle is null, and
  // readNumber falls back to strtod, which follows the process locale's decimal point.
  static const locale_t loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

double readNumber(const char* from, char** end) {
  const locale_t loc = cNumericLocale();
  return loc ? strtod_l(from, end, loc) : std::strtod(from, end);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;  // any other byte counts as 0: the escape stays readable
}

// Writes one code point as one to four bytes: the lead byte holds the top bits, and each following
// byte holds six more under 0x80. For example 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A cursor over the text plus a sticky failure flag. Nothing sets ok back to true, so after each
// nested parse the callers test it and unwind, leaving a partial value that parse() throws away.
// The text is held by reference and must outlive the parser.
struct Parser {
  const std::string& text;
  std::size_t pos = 0;
  bool ok = true;

  explicit Parser(const std::string& t) : text(t) {}

  bool atEnd() const { return pos >= text.size(); }
  void skipWs() {
    while (!atEnd() && isSpace(text[pos])) ++pos;
  }
  void fail() { ok = false; }

  bool literal(const char* word, std::size_t n) {
    // compare cuts the range at the end of the text, so a truncated word such as "tru" is simply
    // unequal and needs no length check. On a mismatch pos stays put.
    if (text.compare(pos, n, word) != 0) return false;
    pos += n;
    return true;
  }

  // Four bytes after "\u", each a hex digit or counting as 0; the caller checked they exist.
  unsigned quad(std::size_t at) const {
    unsigned v = 0;
    for (std::size_t i = 0; i < 4; ++i)
      v = (v << 4) | static_cast<unsigned>(hexDigit(text[at + i]));
    return v;
  }

  // Serves both string values and object keys. On success pos ends just past the closing quote; a
  // text that ends first, or an unknown escape, fails. Raw bytes, control characters included, are
  // copied as they are.
  std::string parseString() {
    std::string out;
    skipWs();
    if (atEnd() || text[pos] != '"') {
      fail();
      return out;
    }
    ++pos;
    for (;;) {
      if (atEnd()) {
        fail();
        return out;
      }
      const char c = text[pos++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (atEnd()) {
        fail();
        return out;
      }
      const char e = text[pos++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          // pos never exceeds the size here, so the unsigned subtraction cannot wrap. This check
          // is what lets quad() index four bytes without testing.
          if (text.size() - pos < 4) {
            fail();
            return out;
          }
          unsigned cp = quad(pos);
          pos += 4;
          if (cp >= 0xD800 && cp <= 0xDBFF && text.size() - pos >= 6 && text[pos] == '\\' &&
              text[pos + 1] == 'u') {
            // Characters above 0xFFFF arrive as two escapes, each carrying ten bits. D83D and DE00
            // give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The second escape is consumed only if
            // it is a low half; otherwise pos stays before it and the loop reads it as an escape
            // of its own.
            const unsigned low = quad(pos + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
              pos += 6;
            }
          }
          appendUtf8(out, cp);
          break;
        }
        default:
          fail();
          return out;
      }
    }
  }

  // depth: how many arrays and objects enclose this value.
  Value parseValue(int depth) {
    Value v;
    skipWs();
    if (atEnd()) {
      fail();
      return v;
    }
    const char c = text[pos];
    if (c == '"') {
      v.string = parseString();
      v.type = Value::String;
    } else if (c == '[' || c == '{') {
      // A bound on nesting keeps a crafted file from exhausting the stack at every start.
      if (depth >= kMaxDepth) {
        // The outermost value has depth 0, so 256 nested containers are accepted and the 257th
        // fails.
        fail();
        return v;
      }
      if (c == '[') {
        parseArray(v, depth + 1);
      } else {
        parseObject(v, depth + 1);
      }
    } else if (c == 't') {
      if (literal("true", 4)) {
        v.type = Value::Bool;
        v.boolean = true;
      } else {
        fail();
      }
    } else if (c == 'f') {
      if (literal("false", 5)) {
        // boolean keeps its default of false; likewise "null" below needs no assignment, because a
        // fresh Value is already null.
        v.type = Value::Bool;
      } else {
        fail();
      }
    } else if (c == 'n') {
      if (!literal("null", 4)) fail();
    } else {
      // strtod needs a terminated buffer, which c_str() provides. Every character that starts no
      // other kind of value lands here, so a stray ']' or ',' is caught by end == from.
      const char* from = text.c_str() + pos;
      char* end = nullptr;
      const double d = readNumber(from, &end);
      if (end == from) {
        fail();
      } else {
        v.type = Value::Number;
        v.number = d;
        pos += static_cast<std::size_t>(end - from);
      }
    }
    return v;
  }

  // Entered with pos on the opening bracket. Leaving the loop by break means a missing comma or
  // bracket and reaches fail(). A trailing comma, as in "[1,]", fails too: the next parseValue
  // meets ']' and finds no number.
  void parseArray(Value& v, int depth) {
    v.type = Value::Array;
    ++pos;
    skipWs();
    if (!atEnd() && text[pos] == ']') {
      ++pos;
      return;
    }
    for (;;) {
      v.array.push_back(parseValue(depth));
      if (!ok) return;
      skipWs();
      if (atEnd()) break;
      if (text[pos] == ',') {
        ++pos;
        continue;
      }
      if (text[pos] == ']') {
        ++pos;
        return;
      }
      break;
    }
    fail();
  }

  void parseObject(Value& v, int depth) {
    v.type = Value::Object;
    ++pos;
    skipWs();
    if (!atEnd() && text[pos] == '}') {
      ++pos;
      return;
    }
    for (;;) {
      std::string key = parseString();
      // After a comma a key is required, so '}' at this point makes parseString fail and a
      // trailing comma is refused.
      if (!ok) return;
      skipWs();
      if (atEnd() || text[pos] != ':') break;
      ++pos;
      Value member = parseValue(depth);
      if (!ok) return;
      v.object[std::move(key)] = std::move(member);  // the last duplicate wins
      skipWs();
      if (atEnd()) break;
      if (text[pos] == ',') {
        ++pos;
        continue;
      }
      if (text[pos] == '}') {
        ++pos;
        return;
      }
      break;
    }
    fail();
  }
};

bool needsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

void dumpString(const std::string& s, std::string& out) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;  // start of the bytes that pass unchanged, appended in one go
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (!needsEscape(c)) continue;
    // For a"b the quote at index 1 first flushes "a", then run becomes 2 and the escape is
    // written; the final append after the loop adds "b". Bytes from 0x80 up are not escaped, so
    // UTF-8 text passes through unchanged.
    out.append(s, run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(s, run, std::string::npos);
  out += '"';
}

void dumpNumber(double x, std::string& out) {
  // NaN and the infinities have no JSON form the reader would take back; null keeps the file
  // readable.
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  char buf[40];
  std::to_chars_result r;
  if (std::floor(x) == x && std::fabs(x) < 1e15) {
    // Whole numbers print without point or exponent, 3.0 as "3", and the 1e15 bound keeps the cast
    // well inside long long. Other values take 17 significant digits, enough to read back the same
    // double: 0.1 is written as 0.10000000000000001.
    r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
  } else {
    // Shortest-free "%.17g" in the C locale, whatever locale the process runs under.
    r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 17);
  }
  if (r.ec == std::errc()) {
    out.append(buf, r.ptr);
  } else {
    out += "null";  // cannot happen within 40 bytes; stay valid JSON all the same
  }
}

void dumpValue(const Value& v, std::string& out) {
  switch (v.type) {
    case Value::Bool:
      out += v.boolean ? "true" : "false";
      break;
    case Value::Number:
      dumpNumber(v.number, out);
      break;
    case Value::String:
      dumpString(v.string, out);
      break;
    case Value::Array: {
      out += '[';
      bool first = true;
      for (const Value& e : v.array) {
        if (!first) out += ',';
        first = false;
        dumpValue(e, out);
      }
      out += ']';
      break;
    }
    case Value::Object: {
      out += '{';
      bool first = true;
      // The map iterates in key order, so equal documents give identical bytes regardless of
      // insertion order.
      for (const auto& [key, member] : v.object) {
        if (!first) out += ',';
        first = false;
        dumpString(key, out);
        out += ':';
        dumpValue(member, out);
      }
      out += '}';
      break;
    }
    // Covers Null and, since type is a plain integer, any number outside the enumeration.
    default:
      out += "null";
      break;
  }
}

}  // namespace

std::string Value::dump() const {
  std::string out;
  out.reserve(256);
  dumpValue(*this, out);
  return out;
}

int Value::asInt(int def) const {
  if (type != Number) return def;
  // Halves round upwards, not away from zero: 2.5 gives 3 and -2.5 gives -2.
  const double r = std::floor(number + 0.5);
  // The comparison is false for NaN too; the cast below is only reached in range.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return -2147483647 - 1;
  return static_cast<int>(r);
}

// A miss returns the shared null instead of inserting a key, so lookups can be chained:
// v["a"]["b"] is null when "a" is absent. A hit refers into this object and lasts only as long as
// that member does.
const Value& Value::operator[](const std::string& key) const {
  if (type != Object) return nullValue();
  const auto it = object.find(key);
  return it == object.end() ? nullValue() : it->second;
}

const Value& Value::operator[](std::size_t index) const {
  if (type != Array || index >= array.size()) return nullValue();
  return array[index];
}

std::size_t Value::size() const {
  if (type == Array) return array.size();
  if (type == Object) return object.size();
  return 0;
}

bool Value::has(const std::string& key) const { return type == Object && object.count(key) != 0; }

Value parse(const std::string& text) {
  Parser p(text);
  Value v = p.parseValue(0);
  // Whatever was built before an error is dropped. A document that is just null gives the same
  // result as a malformed one, so callers cannot tell them apart.
  if (!p.ok) return Value{};
  return v;
}

Value stringValue(const std::string& s) {
  Value v;
  v.type = Value::String;
  v.string = s;
  return v;
}

Value boolValue(bool b) {
  Value v;
  v.type = Value::Bool;
  v.boolean = b;
  return v;
}

Value numberValue(double d) {
  Value v;
  v.type = Value::Number;
  v.number = d;
  return v;
}

// The type has to be set before members are added to count: lookups, size() and dump() go by type
// alone and ignore entries in object under any other type.
Value objectValue() {
  Value v;
  v.type = Value::Object;
  return v;
}

}  // namespace js
