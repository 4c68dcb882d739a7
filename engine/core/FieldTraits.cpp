/*
 * Turns field text from scene files into values and back, and finds the objects and components
 * that reference texts name. The Parse functions only return false on bad text; the FieldTraits
 * templates turn that into a message through LoadContext::Fail, which keeps the first error.
 * References run later, from the deferred list: SplitRef and SplitComponentIndex take the text
 * apart, ResolveObject finds the object and NthComponent picks the component on it. The string
 * views handed out point into the caller's text or the XML document, so that storage must outlive
 * them.
 */
#include "engine/core/FieldTraits.h"

#include "engine/core/FloatText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <pugixml.hpp>

#include "engine/core/TypeRegistry.h"

namespace brimble {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Empty items are kept: "a;;b" gives three items, "a;" gives two, and empty text gives one empty
// item. Callers that want an empty list must test for blank text first.
std::vector<std::string_view> SplitList(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    out.push_back(
        Trim(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start)));
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  return out;
}

bool ParseBool(std::string_view s, bool& out) {
  s = Trim(s);
  if (s == "true" || s == "True" || s == "1") return out = true, true;
  if (s == "false" || s == "False" || s == "0") return out = false, true;
  return false;
}

bool ParseInt(std::string_view s, int& out) {
  s = Trim(s);
  // std::from_chars refuses a leading '+', so it is dropped here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be consumed, so "12px" fails although 12 was read; a number too large for
  // int fails through ec.
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  float v = 0;
  // The finite check keeps inf and nan out of fields; out is written only after it passes.
  if (!FloatFromText(s, v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string FormatFloat(float f) {
  char buf[32];
  // %g writes up to six significant digits and drops trailing zeros, so 0.1f prints as 0.1.
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
  return buf;
}

namespace {
// Writes up to maxCount floats to out, which must have that much room. An empty item fails, as in
// "1,,2". On failure the earlier items may already be in out, so callers pass a local array.
bool ParseFloats(std::string_view s, float* out, size_t minCount, size_t maxCount, size_t& count) {
  auto parts = SplitList(s, ',');
  if (parts.size() < minCount || parts.size() > maxCount) return false;
  for (size_t i = 0; i < parts.size(); ++i)
    if (!ParseFloat(parts[i], out[i])) return false;
  count = parts.size();
  return true;
}
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}
}  // namespace

bool ParseVec2(std::string_view s, Vec2& out) {
  float v[2];
  size_t n;
  if (!ParseFloats(s, v, 2, 2, n)) return false;
  out = {v[0], v[1]};
  return true;
}

bool ParseVec3(std::string_view s, Vec3& out) {
  float v[3] = {0, 0, 0};
  size_t n;
  if (!ParseFloats(s, v, 2, 3, n)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool ParseColor(std::string_view s, Color& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '#') {
    s.remove_prefix(1);
    // The even length also keeps s[i + 1] in range in the loop below.
    if (s.size() != 6 && s.size() != 8) return false;
    // Alpha starts at 1 for the six-digit form: "#ff8000" gives 1, 128/255 (about 0.502), 0, 1.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size(); i += 2) {
      int hi = Hex(s[i]), lo = Hex(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  float v[4] = {1, 1, 1, 1};
  size_t n;
  if (!ParseFloats(s, v, 3, 4, n)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

std::string FieldTraits<Color>::Format(Color c) {
  char buf[16];
  // Clamping keeps each channel to two hex digits, so the text fits buf; 0.5 becomes 127.5, rounds
  // to 128 and prints as 80.
  auto b = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

bool NodeValue(const pugi::xml_node& node, std::string_view& out, LoadContext& ctx) {
  pugi::xml_attribute a = node.attribute("value");
  if (!a) return ctx.Fail(std::string("<") + node.name() + "> needs a value attribute");
  out = a.value();
  return true;
}

bool NodeItems(const pugi::xml_node& node, LoadContext& ctx,
               std::vector<std::pair<std::string_view, int>>& out) {
  for (pugi::xml_node ch = node.first_child(); ch; ch = ch.next_sibling()) {
    // Comments and stray text between the items are skipped; only elements count.
    if (ch.type() != pugi::node_element) continue;
    const int line = ctx.lineOf ? ctx.lineOf(ch) : 0;
    if (std::string_view(ch.name()) != "Item") {
      // The line is set before failing so that the message points at the child, not at the list
      // element.
      SetLine(ctx, line);
      return ctx.Fail(std::string("unexpected <") + ch.name() +
                      "> in a list (use <Item value=\"...\"/>)");
    }
    pugi::xml_attribute a = ch.attribute("value");
    if (!a) {
      SetLine(ctx, line);
      return ctx.Fail("<Item> needs a value attribute");
    }
    out.emplace_back(a.value(), line);
  }
  return true;
}

void SetLine(LoadContext& ctx, int line) {
  if (line > 0) ctx.line = line;
}

bool SplitRef(std::string_view text, std::string_view& path, std::string_view& type) {
  // The last '#' splits, so an object name in the path may itself contain one.
  size_t hash = text.rfind('#');
  if (hash == std::string_view::npos) {
    path = text;
    type = {};
  } else {
    path = text.substr(0, hash);
    type = text.substr(hash + 1);
  }
  return true;
}

bool ComponentMatchesName(const Component* c, std::string_view typeName) {
  const TypeInfo* wanted = TypeRegistry::Get().Find(typeName);
  const TypeInfo* have = c->Type();
  return wanted && have && have->IsA(*wanted);
}

bool SplitComponentIndex(std::string_view named, std::string_view& type, int& index) {
  index = 0;
  const size_t colon = named.find(':');
  type = Trim(named.substr(0, colon));
  if (colon == std::string_view::npos) return true;
  std::string_view n = Trim(named.substr(colon + 1));
  // ParseInt would accept a sign, so "+1" and "-0" are refused here.
  if (n.empty() || n.front() == '+' || n.front() == '-') return false;
  return ParseInt(n, index) && index >= 0;
}

Component* NthComponent(const SceneObject& o, int index,
                        const std::function<bool(const Component&)>& match, int& count) {
  count = 0;
  for (const auto& c : o.Components())
    if (match(*c) && count++ == index) return c.get();
  return nullptr;
}

std::string ComponentIndexSuffix(const Component& c) {
  const SceneObject* o = c.Object();
  if (!o) return "";
  int index = 0;
  for (const auto& other : o->Components()) {
    if (other.get() == &c) break;
    // Counts by the same name test that resolving "#Type:N" uses, so a printed index follows the
    // order in which it is read back.
    if (ComponentMatchesName(other.get(), c.TypeName())) ++index;
  }
  return index ? ":" + std::to_string(index) : "";
}

std::string MissingComponentText(std::string_view type, int index, int count) {
  std::string s = "has no " + std::string(type);
  if (index > 0)
    s += " at index " + std::to_string(index) + " (it has " + std::to_string(count) + ")";
  return s;
}

void LoadContext::DropPending(const Component* owner, std::string_view field) {
  // Entries for values outside a component have a null owner; without this test a null owner would
  // drop those with the same field name.
  if (!owner) return;
  std::erase_if(deferred, [&](const Deferred& d) { return d.owner == owner && d.field == field; });
}

bool LoadContext::ResolveObject(std::string_view path, SceneObject* from, SceneObject*& out) {
  path = Trim(path);
  out = nullptr;
  if (path.rfind("prefab:", 0) == 0) {
    std::string name(path.substr(7));
    std::string err;
    out = loadPrefab ? loadPrefab(name, err) : nullptr;
    if (!out)
      return Fail("prefab \"" + name + "\" cannot be loaded" + (err.empty() ? "" : ": " + err));
    return true;
  }
  // An empty path means the referring object itself, which lets "#Type" name a component beside
  // the referring one.
  if (path.empty() || path == ".") {
    out = from;
  } else if (path.front() == '/' && topLevel) {
    std::string_view rest = path.substr(1);
    size_t slash = rest.find('/');
    std::string_view first = rest.substr(0, slash);
    for (SceneObject* r : *topLevel)
      if (r->Name() == first) {
        // The first top-level object with the name decides: for "/Door/Hinge", Hinge is looked for
        // under that Door only.
        out = slash == std::string_view::npos ? r : r->Find(rest.substr(slash + 1));
        break;
      }
  } else if (path.front() == '/') {
    out = fileRoot ? (path.size() == 1 ? fileRoot : fileRoot->Find(path.substr(1))) : nullptr;
  } else if (topLevel && from) {
    // Like SceneObject::Find, but ".." from a top-level object reaches the scene's top level.
    SceneObject* cur = from;
    // Set while the walk stands above the top-level objects, a place no SceneObject represents.
    // From top-level Door, "../Lamp" sets it at "..", then looks for Lamp in topLevel.
    bool atTop = false;
    for (std::string_view part : SplitList(path, '/')) {
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        // Nothing lies above the top level, so a second ".." there fails.
        if (atTop || !cur) {
          cur = nullptr;
          break;
        }
        if (cur->Parent())
          cur = cur->Parent();
        else
          atTop = true;
        continue;
      }
      SceneObject* next = nullptr;
      if (atTop) {
        for (SceneObject* r : *topLevel)
          if (r->Name() == part) {
            next = r;
            break;
          }
        atTop = false;
      } else {
        next = cur->Find(part);
      }
      cur = next;
      if (!cur) break;
    }
    // A path that ends at the top level itself names no object.
    out = atTop ? nullptr : cur;
  } else {
    out = from ? from->Find(path) : nullptr;
  }
  if (!out) return Fail("reference \"" + std::string(path) + "\" names no object");
  return true;
}

}  // namespace brimble
