/*
 * Turns scene and prefab XML into trees of SceneObjects. A Reader walks a file element by element,
 * making objects and components and setting fields through the registered type information; a
 * <Use> sends it recursively into another file, whose tree is then patched by the attributes and
 * <Set> elements at the place of use. One LoadContext is shared by the whole load and carries the
 * current file, line, root and error. Parse runs three passes in a fixed order, reading, resolving
 * deferred references and checking content, and hands the roots to the caller only when all three
 * succeed.
 */
#include "engine/files/SceneFile.h"

#include <algorithm>
#include <fstream>
#include <pugixml.hpp>
#include <set>
#include <unordered_set>
#include <sstream>

#include "engine/core/FieldTraits.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Resources.h"

namespace brimble {
namespace {

// How deep elements may nest in one file, and objects in a scene with its prefabs. The reader, the
// scene tree and its copies all recurse, so a file nested thousands deep would overflow the stack;
// a hand-made level is a few levels deep, a generated one a few dozen.
constexpr int kMaxDepth = 128;

// The first element nested deeper than kMaxDepth, found without recursion (the document may be
// the hostile one); empty when there is none.
pugi::xml_node FirstTooDeep(const pugi::xml_node& root) {
  // The document node itself is depth 0 and the root element depth 1, so an element at depth 128
  // passes and one at 129 is returned.
  int depth = 0;
  pugi::xml_node n = root;
  while (n) {
    if (n.type() == pugi::node_element && depth > kMaxDepth) return n;
    if (n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    // A finished subtree is left by climbing to the nearest ancestor that has a next sibling,
    // taking one off depth per level. Stopping at root keeps the walk inside the given tree.
    while (n && n != root && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (!n || n == root) break;
    n = n.next_sibling();
  }
  return {};
}

// Line numbers of one file's offsets.
struct LineTable {
  // Offsets in ascending order, which the binary search in Line relies on.
  std::vector<ptrdiff_t> newlines;
  explicit LineTable(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') newlines.push_back(static_cast<ptrdiff_t>(i));
  }
  int Line(ptrdiff_t offset) const {
    return static_cast<int>(std::lower_bound(newlines.begin(), newlines.end(), offset) -
                            newlines.begin()) +
           1;
  }
};

struct CheckEntry {
  std::string type;
  SceneFile::Check check;
  bool body;
};

// The list is a static inside the function, so it is built at the first call; AddCheck may then
// run during the start-up of another source file, whatever the order of initialisation.
std::vector<CheckEntry>& Checks() {
  static std::vector<CheckEntry> checks;
  return checks;
}

// One Reader serves one Parse call, and prefabs at whatever depth go through the same instance.
// That is why the include stack, the object depth and the list of made components span files. The
// component and object pointers kept here are not owned: they hold only while the caller keeps the
// roots alive.
class Reader {
 public:
  LoadContext ctx;
  // Every component made, where it was made (or last overridden), for the content checks.
  struct Made {
    Component* component;
    std::string file;
    int line;
  };
  std::vector<Made> made;
  // Names of the files being read now, outermost first. Placing one prefab many times side by side
  // is fine, because each name is popped after a successful read; only a file met again while
  // still open is a cycle.
  std::vector<std::string> includeStack;
  std::vector<SceneObject*> topLevel;  // the top-level objects of a scene file
  int objectDepth_ = 0;                // objects being read, one inside the other

  Reader() {
    ctx.loadPrefab = [](const std::string& name, std::string& err) {
      return Resources::Template(name, &err);
    };
    ctx.assetExists = [](const std::string& path, const char* kind) {
      // The view makes this a comparison of text; kind is a plain pointer, and == on it would
      // compare addresses. Every other kind is looked up as a sound.
      if (std::string_view(kind) == "sprite")
        return Resources::Find(path, {".svg", ".png"}).has_value();
      return Resources::Find(path, {".ogg", ".wav"}).has_value();
    };
    ctx.loadText = [](const std::string& path) { return Resources::LoadAssetText(path); };
  }

  // Only the first error is kept, so a caller further out cannot cover the message and line of the
  // real cause. Returning false lets callers fail in one statement.
  bool Fail(int line, std::string msg) {
    if (ctx.error.empty()) {
      ctx.line = line;
      ctx.error = std::move(msg);
    }
    return false;
  }

  // Reads one file's text into roots. A <Scene> root gives several roots, an <Object> one.
  bool ReadText(std::string_view xml, const std::string& file, SceneFile::Roots& out,
                bool singleRoot) {
    if (std::find(includeStack.begin(), includeStack.end(), file) != includeStack.end())
      return Fail(0, "\"" + file + "\" places itself");
    includeStack.push_back(file);
    const std::string savedFile = ctx.file;
    ctx.file = file;
    auto saved = ctx.lineOf;
    // Node offsets mean something only against their own file's text, so each file brings its own
    // table and the outer file's callback returns afterwards. The shared pointer keeps the table
    // alive for as long as a copy of the callback exists.
    auto lines = std::make_shared<LineTable>(xml);
    ctx.lineOf = [lines](const pugi::xml_node& n) { return lines->Line(n.offset_debug()); };

    // The document dies with this call, so whatever is deferred to a later pass must not hold on
    // to its nodes.
    pugi::xml_document doc;
    // The extra flag keeps white space that is the only content of an element, so a text field
    // made of blanks is not lost; blanks between elements are still dropped.
    pugi::xml_parse_result res =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    bool ok = true;
    pugi::xml_node deep;
    // The depth test has to come before ReadObject, which recurses once per nested object.
    if (!res) {
      ok = Fail(lines->Line(res.offset), std::string("malformed XML: ") + res.description());
    } else if ((deep = FirstTooDeep(doc))) {
      ok = Fail(lines->Line(deep.offset_debug()),
                "elements nested more than " + std::to_string(kMaxDepth) + " deep");
    } else {
      pugi::xml_node root = doc.document_element();
      std::string_view rn = root.name();
      if (rn == "Object") {
        std::unique_ptr<SceneObject> obj;
        // A prefab can be read in the middle of a scene, so the scene's list is put back for the
        // elements that follow.
        const auto* savedTop = ctx.topLevel;
        ctx.topLevel = nullptr;  // inside a prefab "/" is the prefab's root
        ok = ReadObject(root, nullptr, obj);
        ctx.topLevel = savedTop;
        if (ok) out.push_back(std::move(obj));
      } else if (rn == "Scene" && !singleRoot) {
        // An empty list admits any attribute name here; only repeats are refused.
        ok = CheckAttributes(root, {});
        ctx.topLevel = &topLevel;
        for (pugi::xml_node ch = root.first_child(); ok && ch; ch = ch.next_sibling()) {
          if (ch.type() != pugi::node_element) continue;
          std::unique_ptr<SceneObject> obj;
          if (std::string_view(ch.name()) == "Object") {
            ok = ReadObject(ch, nullptr, obj);
          } else if (std::string_view(ch.name()) == "Use") {
            ok = ReadUse(ch, obj);
          } else {
            ok = Fail(Line(ch), "a scene holds <Object> and <Use> elements, not <" +
                                    std::string(ch.name()) + ">");
          }
          if (ok) {
            // The plain pointer is taken before the move, which leaves obj empty. The object
            // itself does not move, so the pointer stays good, and ctx.topLevel sees the list grow
            // as the scene is read.
            topLevel.push_back(obj.get());
            out.push_back(std::move(obj));
          }
        }
        ctx.topLevel = nullptr;
      } else {
        ok = Fail(Line(root), std::string("the root element must be <Object>") +
                                  (singleRoot ? "" : " or <Scene>") + ", not <" + std::string(rn) +
                                  ">");
      }
    }
    includeStack.pop_back();
    if (!ok) return false;  // keep the failing file and line for the message
    ctx.lineOf = saved;
    ctx.file = savedFile;
    return true;
  }

  // Runs last, so a check sees field values after overrides and resolved references. An error is
  // reported at the place recorded in made, which is the <Set> if one touched the component.
  bool CheckAll() {
    if (Checks().empty()) return true;
    std::unordered_set<const SceneObject*> bodies;
    for (const Made& m : made) {
      for (const CheckEntry& e : Checks()) {
        if (!ComponentMatchesName(m.component, e.type)) continue;
        std::string why = e.check(*m.component);
        if (!why.empty()) {
          ctx.file = m.file;
          return Fail(m.line, m.component->TypeName() + ": " + why);
        }
        // Bodies are counted by object, so two matching components on one object count once. The
        // size is compared only when the set has grown: the 512th object passes and the 513th
        // fails the load.
        if (e.body && bodies.insert(m.component->Object()).second &&
            bodies.size() > SceneFile::kMaxBodies) {
          ctx.file = m.file;
          return Fail(m.line, "more than " + std::to_string(SceneFile::kMaxBodies) +
                                  " physics bodies in one load; a level keeps far fewer");
        }
      }
    }
    return true;
  }

  // By now the whole tree exists, so a reference may name an object that came later in the file.
  // Each entry gets back the file, line, root and top-level list it was recorded with, because
  // reading has since moved the context on.
  bool ResolveAll() {
    for (size_t i = 0; i < ctx.deferred.size();
         ++i) {  // resolvers may not add more, but index anyway
      auto& d = ctx.deferred[i];
      ctx.file = d.file;
      ctx.line = d.line;
      ctx.fileRoot = d.fileRoot;
      ctx.topLevel = d.topLevel;
      if (!d.resolve(ctx)) {
        if (ctx.error.empty()) ctx.error = "unresolved reference";
        return false;
      }
    }
    return true;
  }

 private:
  int Line(const pugi::xml_node& n) { return ctx.lineOf ? ctx.lineOf(n) : 0; }

  // pugixml accepts repeated attributes, so they are caught here. With an empty allowed list
  // unknown names pass, which ReadComponent needs: its attributes are fields, and SetField judges
  // them by the type.
  bool CheckAttributes(const pugi::xml_node& n, std::initializer_list<std::string_view> allowed) {
    std::set<std::string_view> seen;
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      std::string_view name = a.name();
      if (!seen.insert(name).second)
        return Fail(Line(n),
                    "repeated attribute \"" + std::string(name) + "\" on <" + n.name() + ">");
      if (allowed.size() && std::find(allowed.begin(), allowed.end(), name) == allowed.end())
        return Fail(Line(n),
                    "unknown attribute \"" + std::string(name) + "\" on <" + n.name() + ">");
    }
    return true;
  }

  // Callers set ctx.object first, since the field's parser is given the context. The line is set
  // before parsing so that an error raised inside the parser lands on the right element.
  bool SetField(Component* c, std::string_view field, std::string_view text, int line) {
    const FieldInfo* f = c->Type()->FindField(field);
    if (!f) return Fail(line, "unknown field \"" + std::string(field) + "\" on " + c->TypeName());
    ctx.line = line;
    if (!f->parseText(c, text, ctx)) {
      // Written directly and not through Fail, which would leave the parser's existing message
      // without the field and type in front.
      ctx.error = "field \"" + std::string(field) + "\" of " + c->TypeName() + ": " + ctx.error;
      return false;
    }
    return true;
  }

  // Object attributes shared by <Object> and <Use>: name, tag, active, pos, rot, scale, rect.
  bool ApplyObjectAttributes(const pugi::xml_node& n, SceneObject* o) {
    const int line = Line(n);
    // Only attributes that are present are applied, so on a <Use> the prefab root keeps its own
    // values for the rest.
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      std::string_view name = a.name(), v = a.value();
      if (name == "name") {
        o->SetName(std::string(v));
      } else if (name == "tag") {
        o->SetTag(std::string(v));
      } else if (name == "active") {
        bool b;
        if (!ParseBool(v, b)) return Fail(line, "bad bool \"" + std::string(v) + "\" for active");
        o->SetActive(b);
      } else if (name == "pos") {
        Vec3 p;
        if (!ParseVec3(v, p)) return Fail(line, "bad vector \"" + std::string(v) + "\" for pos");
        o->SetLocalPosition(p);
      } else if (name == "rot") {
        Vec3 e;
        float z;
        // A single number is a turn about z: rot="90" becomes {0, 0, 90}. Text that is not a
        // number is tried as a vector.
        if (ParseFloat(v, z))
          e = {0, 0, z};
        else if (!ParseVec3(v, e))
          return Fail(line, "bad rotation \"" + std::string(v) + "\"");
        o->SetLocalEuler(e);
      } else if (name == "scale") {
        Vec3 s;
        float k;
        // A single number scales all axes alike: scale="2" becomes {2, 2, 2}.
        if (ParseFloat(v, k))
          s = {k, k, k};
        else if (!ParseVec3(v, s))
          return Fail(line, "bad scale \"" + std::string(v) + "\"");
        o->SetLocalScale(s);
      } else if (name == "rect") {
        // rect="pos=-200,300 size=180,180 anchor=0.5,1": the fields of the object's UiRect.
        const TypeInfo* t = TypeRegistry::Get().Find("UiRect");
        if (!t || !t->create) return Fail(line, "rect needs the UiRect component type");
        Component* c = nullptr;
        // A prefab root may already have this component; it is then changed in place, so rect on a
        // <Use> adjusts the prefab's layout and adds no second one.
        for (const auto& comp : o->Components())
          if (comp->Type() == t) c = comp.get();
        if (!c) c = o->AddComponent(t->create());
        std::istringstream in{std::string(v)};
        std::string item;
        std::set<std::string> seen;
        // Items are split at white space, so a value cannot contain blanks: "pos=-200,300
        // size=180,180" gives two items, each cut at its first equals sign.
        while (in >> item) {
          size_t eq = item.find('=');
          if (eq == std::string::npos)
            return Fail(line, "rect item \"" + item + "\" must be key=value");
          if (!seen.insert(item.substr(0, eq)).second)
            return Fail(line, "repeated rect item \"" + item.substr(0, eq) + "\"");
          ctx.object = o;
          if (!SetField(c, item.substr(0, eq), item.substr(eq + 1), line)) return false;
        }
      } else if (name != "prefab") {
        // The prefab attribute is passed over because ReadUse has already read it; on an <Object>
        // the attribute check has refused it earlier.
        return Fail(line, "unknown attribute \"" + std::string(name) + "\" on <" + n.name() + ">");
      }
    }
    return true;
  }

  // With a parent, the new object is handed to it at once and out stays empty. Without one, the
  // object is returned through out, and only on success; on failure it is destroyed here.
  bool ReadObject(const pugi::xml_node& n, SceneObject* parent, std::unique_ptr<SceneObject>& out) {
    if (!CheckAttributes(n, {"name", "tag", "active", "pos", "rot", "scale", "rect"})) return false;
    // Prefabs placed inside prefabs add their own depth to the file's.
    if (objectDepth_ >= kMaxDepth)
      return Fail(Line(n), "objects nested more than " + std::to_string(kMaxDepth) +
                               " deep, counting the prefabs placed inside one another");
    // Lowers the count on every way out of ReadObject. The count is not reset per file, so a
    // prefab starts at the depth of the object it is placed in.
    struct Deeper {
      int& d;
      explicit Deeper(int& depth) : d(++depth) {}
      ~Deeper() { --d; }
    } deeper(objectDepth_);
    auto obj = std::make_unique<SceneObject>("Object");
    SceneObject* o = obj.get();
    if (parent) parent->AdoptChild(std::move(obj));  // detached tree: no lifecycle
    // Only an object without a parent is the root of its file. A prefab read halfway through
    // another file replaces the root for a while, so the outer one must come back.
    SceneObject* savedRoot = ctx.fileRoot;
    if (!parent) ctx.fileRoot = o;
    bool ok = ApplyObjectAttributes(n, o) && ReadChildren(n, o);
    if (!parent) ctx.fileRoot = savedRoot;
    if (ok && !parent) out = std::move(obj);
    return ok;
  }

  bool ReadChildren(const pugi::xml_node& n, SceneObject* o) {
    for (pugi::xml_node ch = n.first_child(); ch; ch = ch.next_sibling()) {
      if (ch.type() == pugi::node_pcdata && !Trim(ch.value()).empty())
        return Fail(Line(ch), "unexpected text in <" + std::string(n.name()) + ">");
      if (ch.type() != pugi::node_element) continue;
      std::string_view en = ch.name();
      if (en == "Object") {
        // Stays empty, because ReadObject attaches the child to o itself.
        std::unique_ptr<SceneObject> unused;
        if (!ReadObject(ch, o, unused)) return false;
      } else if (en == "Use") {
        std::unique_ptr<SceneObject> placed;
        if (!ReadUse(ch, placed)) return false;
        // A prefab is adopted only after its overrides are in, so paths in <Set> are looked up
        // from the prefab's own root.
        o->AdoptChild(std::move(placed));
      } else if (!ReadComponent(ch, o)) {
        return false;
      }
    }
    return true;
  }

  bool ReadComponent(const pugi::xml_node& n, SceneObject* o) {
    const int line = Line(n);
    const TypeInfo* t = TypeRegistry::Get().Find(n.name());
    if (!t) return Fail(line, "unknown component type \"" + std::string(n.name()) + "\"");
    if (!t->create) return Fail(line, "\"" + t->name + "\" is a base type and cannot be placed");
    if (!CheckAttributes(n, {})) return false;
    Component* c = o->AddComponent(t->create());
    made.push_back({c, ctx.file, line});
    ctx.object = o;
    // Shared by attributes and child elements, so a field given once in each form is refused as
    // given twice.
    std::set<std::string> seen;
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      std::string_view name = a.name();
      seen.insert(std::string(name));
      // Handled ahead of the field lookup: this sets the component's own switch, not a field of
      // its type.
      if (name == "enabled") {
        bool b;
        if (!ParseBool(a.value(), b))
          return Fail(line, "bad bool \"" + std::string(a.value()) + "\" for enabled");
        c->SetEnabled(b);
        continue;
      }
      if (!SetField(c, name, a.value(), line)) return false;
    }
    for (pugi::xml_node ch = n.first_child(); ch; ch = ch.next_sibling()) {
      if (ch.type() == pugi::node_pcdata && !Trim(ch.value()).empty())
        return Fail(Line(ch), "unexpected text in <" + std::string(n.name()) + ">");
      if (ch.type() != pugi::node_element) continue;
      const int cl = Line(ch);
      std::string fname = ch.name();
      if (!seen.insert(fname).second) return Fail(cl, "field \"" + fname + "\" is given twice");
      const FieldInfo* f = t->FindField(fname);
      if (!f) return Fail(cl, "unknown field \"" + fname + "\" on " + t->name);
      // A field written as a child element reports its own line, which may be far below the
      // component's.
      ctx.line = cl;
      ctx.object = o;
      if (!f->parseNode(c, ch, ctx)) {
        ctx.error = "field \"" + fname + "\" of " + t->name + ": " + ctx.error;
        return false;
      }
    }
    return true;
  }

  // The order decides who wins: first the prefab's own values, then the attributes of the <Use>,
  // then the <Set> elements from top to bottom, so the last one for a field stands.
  bool ReadUse(const pugi::xml_node& n, std::unique_ptr<SceneObject>& out) {
    const int line = Line(n);
    if (!CheckAttributes(n, {"prefab", "name", "tag", "active", "pos", "rot", "scale", "rect"}))
      return false;
    std::string name = n.attribute("prefab").value();
    if (name.empty()) return Fail(line, "<Use> needs a prefab attribute");
    if (!Resources::IsSafeName(name)) return Fail(line, "bad prefab name \"" + name + "\"");
    auto path = Resources::Find(name, {".xml"});
    if (!path) return Fail(line, "no prefab file \"" + name + "\"");
    std::ifstream in(*path, std::ios::binary);
    std::stringstream ss;
    // An empty or unreadable file gives an empty text, which pugixml then refuses for having no
    // document element.
    ss << in.rdbuf();
    const std::string text = ss.str();
    SceneFile::Roots roots;
    // Built before the read, because a failure leaves ctx.file at the file that failed.
    const std::string placedAt = ctx.file + ":" + std::to_string(line);
    if (!ReadText(text, name + ".xml", roots, true)) {
      // Only the innermost place is added. If Main uses A, and A uses a broken B, the message
      // names the line in A and is left alone on the way out through Main.
      if (ctx.error.find(" (placed at ") == std::string::npos)
        ctx.error += " (placed at " + placedAt + ")";
      return false;
    }
    // There is exactly one root here: with singleRoot set, ReadText accepts nothing but an
    // <Object>.
    out = std::move(roots.front());
    if (!ApplyObjectAttributes(n, out.get())) return false;
    // <Set object="Child/Path" component="Type" field="name" value="..."/>; "Type:N" for the
    // N-th (from 0) of two or more of a kind.
    for (pugi::xml_node ch = n.first_child(); ch; ch = ch.next_sibling()) {
      if (ch.type() != pugi::node_element) continue;
      const int sl = Line(ch);
      if (std::string_view(ch.name()) != "Set")
        return Fail(sl, "<Use> holds <Set> overrides only, not <" + std::string(ch.name()) + ">");
      if (!CheckAttributes(ch, {"object", "component", "field", "value"})) return false;
      SceneObject* target = out->Find(ch.attribute("object").value());
      if (!target)
        return Fail(sl, "override target \"" + std::string(ch.attribute("object").value()) +
                            "\" names no object");
      std::string_view named = ch.attribute("component").value(), type;
      int index = 0;
      if (!SplitComponentIndex(named, type, index))
        return Fail(sl, "bad component index in \"" + std::string(named) + "\"");
      int count = 0;
      Component* c = NthComponent(
          *target, index,
          [type](const Component& comp) { return ComponentMatchesName(&comp, type); }, count);
      if (!c)
        return Fail(sl, "\"" + target->Path() + "\" " + MissingComponentText(type, index, count) +
                            " to override");
      // The override's text is parsed with the prefab's root as file root, as the prefab's own
      // fields were; then the placing file's root returns.
      SceneObject* savedRoot = ctx.fileRoot;
      ctx.fileRoot = out.get();
      ctx.object = target;
      bool ok = SetField(c, ch.attribute("field").value(), ch.attribute("value").value(), sl);
      ctx.fileRoot = savedRoot;
      if (!ok) return false;
      // The record is replaced and none is added, so the component is still checked once.
      for (Made& m : made)
        if (m.component == c) m = {c, ctx.file, sl};  // its values now come from this override
    }
    return true;
  }
};

// Gives, for example, "levels/Level01.xml:12: unknown component type ...". It relies on the
// context being left as it was at the failure.
std::string FormatError(const LoadContext& ctx) {
  return ctx.file + ":" + std::to_string(ctx.line) + ": " + ctx.error;
}

}  // namespace

// New roots are appended to out, and whatever it held stays. On failure out is untouched and only
// error is set.
bool SceneFile::Parse(std::string_view xml, std::string_view fileName, Roots& out,
                      std::string& error) {
  Reader r;
  Roots roots;
  // The order matters: references resolve only against a complete tree, and checks need the
  // resolved values. The first pass to fail skips the others.
  if (!r.ReadText(xml, std::string(fileName), roots, false) || !r.ResolveAll() || !r.CheckAll()) {
    error = FormatError(r.ctx);
    return false;  // `roots` is freed here: no half scene survives
  }
  for (auto& x : roots) out.push_back(std::move(x));
  return true;
}

bool SceneFile::Load(std::string_view name, Roots& out, std::string& error) {
  if (!Resources::IsSafeName(name)) {
    error = std::string(name) + ": bad file name";
    return false;
  }
  auto text = Resources::LoadAssetText(std::string(name));
  if (!text) {
    error = std::string(name) + ".xml: no such file below " + Resources::Root().string();
    return false;
  }
  return Parse(*text, std::string(name) + ".xml", out, error);
}

// The name is copied, so the caller's text need not outlive the call. It is not looked up here; a
// check whose type matches no component in a load simply does not run.
void SceneFile::AddCheck(std::string_view type, Check check, bool body) {
  Checks().push_back({std::string(type), check, body});
}

bool SceneFile::LoadScene(std::string_view name, std::string& error) {
  Roots roots;
  // The running scene is touched only once the new one has loaded in full, so a broken file leaves
  // the current scene in place.
  if (!Load(name, roots, error)) return false;
  Scene::Get().LoadScene(std::move(roots));
  return true;
}

}  // namespace brimble
