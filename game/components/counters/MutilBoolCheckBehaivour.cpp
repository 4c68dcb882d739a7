#include "game/components/counters/MutilBoolCheckBehaivour.h"

#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace brimble {

// A list of switches' keys, "true;false;true" or <Item value="..."/> elements. std::vector<bool>
// hands out proxies, not bool&, so the general list form cannot read it.
template <>
struct FieldTraits<std::vector<bool>> {
  static std::string Kind() { return "list<bool>"; }
  static bool ParseText(std::string_view s, std::vector<bool>& out, LoadContext& ctx) {
    std::vector<std::string_view> items;
    if (!Trim(s).empty()) items = SplitList(s, ';');
    return Fill(items, out, ctx);
  }
  static bool ParseNode(const pugi::xml_node& node, std::vector<bool>& out, LoadContext& ctx) {
    std::vector<std::pair<std::string_view, int>> lined;
    if (!NodeItems(node, ctx, lined)) return false;
    std::vector<std::string_view> items;
    for (auto& [text, line] : lined) items.push_back(text);
    return Fill(items, out, ctx);
  }
  static void Copy(const std::vector<bool>& src, std::vector<bool>& dst, const CopyContext&) {
    dst = src;
  }
  static std::string Format(const std::vector<bool>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i)
      s += std::string(i ? ";" : "") + (v[i] ? "true" : "false");
    return s;
  }

 private:
  static bool Fill(const std::vector<std::string_view>& items, std::vector<bool>& out,
                   LoadContext& ctx) {
    out.clear();
    for (std::string_view item : items) {
      bool b = false;
      if (!ParseBool(Trim(item), b))
        return ctx.Fail("\"" + std::string(Trim(item)) + "\" is not true or false");
      out.push_back(b);
    }
    return true;
  }
};

namespace {
using M = MutilBoolCheckBehaivour;
const TypeRegistration<M> reg("MutilBoolCheckBehaivour", [](auto& t) {
  t.Field("boolPasskey", &M::boolPasskey)
      .Field("checkmutils", &M::checkmutils)
      .Field("onCheckSuccess", &M::onCheckSuccess)
      .Method("CheckPass", &M::CheckPass);
});
}  // namespace

void MutilBoolCheckBehaivour::CheckPass() {
  if (!missing_.Check(boolPasskey.size() >= checkmutils.size(), *this,
                      "key for every switch (boolPasskey is shorter than checkmutils)"))
    return;
  for (size_t i = 0; i < checkmutils.size(); ++i) {
    const MutilBoolBehaviour* s = checkmutils[i].get();
    if (!missing_.Check(s != nullptr, *this, "switch in checkmutils")) return;
    if (boolPasskey[i] != s->bool_value) return;
  }
  onCheckSuccess.Invoke();
}

}  // namespace brimble
