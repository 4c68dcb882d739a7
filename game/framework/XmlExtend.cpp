// XML loading from the three kinds of source, attribute writing and the data-folder save.
#include "game/framework/XmlExtend.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/files/Resources.h"
#include "engine/platform/Device.h"

namespace brimble {
namespace {
// Nodes made by CreateXmlElement wait here until AddTo attaches them: pugixml makes nodes as
// children, so a detached node lives under a scratch parent of its own document.
pugi::xml_node Scratch(pugi::xml_document& doc) {
  // One scratch parent serves the whole document and is made on first demand. It sits beside the
  // root element, so it must be gone before the document is written.
  pugi::xml_node s = doc.child("__detached__");
  return s ? s : doc.append_child("__detached__");
}
}  // namespace

std::string XmlExtend::SourceName(const std::string& path, XmlPathType type) {
  switch (type) {
    case XmlPathType::Content:
      return "(XML text)";
    case XmlPathType::Local:
      return (Device::DataFolder() / (path + ".xml")).string();
    case XmlPathType::Resources:
      return "Resources/Xml/" + path + ".xml";
  }
  // Reached only for a value outside the enum; the path is then the best name available.
  return path;
}

int XmlExtend::LineOf(const pugi::xml_node& node, std::string_view text) {
  const ptrdiff_t off = node.offset_debug();
  if (off < 0 || static_cast<size_t>(off) > text.size()) return 0;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + off, '\n'));
}

std::vector<pugi::xml_node> XmlExtend::GetXmlNodeList(pugi::xml_document& document,
                                                      const std::string& path,
                                                      const std::string& rootname, XmlPathType type,
                                                      std::string* error) {
  // Shared failure exit: it yields the empty list and writes the message if the caller wants one.
  // On success error is left untouched, so an empty list alone may also mean a selected node
  // without children.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::vector<pugi::xml_node>{};
  };
  std::shared_ptr<const std::string> text;
  switch (type) {
    case XmlPathType::Content:
      text = std::make_shared<const std::string>(path);
      break;
    case XmlPathType::Local: {
      // Binary mode keeps the bytes as stored, without newline translation.
      std::ifstream in(Device::DataFolder() / (path + ".xml"), std::ios::binary);
      if (!in) return fail(SourceName(path, type) + ": no such file");
      std::stringstream ss;
      ss << in.rdbuf();
      text = std::make_shared<const std::string>(ss.str());
      break;
    }
    case XmlPathType::Resources:
      text = Resources::LoadText("Xml/" + path);
      if (!text)
        return fail(SourceName(path, type) + ": no such resource below " +
                    Resources::Root().string());
      break;
  }
  // For a type outside the enum text is still null, so parsing is skipped and the document keeps
  // its content.
  if (text) {
    // load_buffer replaces the document's earlier content, making old node handles invalid. It
    // parses its own copy, so text may be released when this method returns.
    pugi::xml_parse_result res = document.load_buffer(text->data(), text->size());
    if (!res) {
      const std::string_view t(*text);
      // The parser's offset is clamped to 0..size before the newlines up to it are counted.
      const size_t off =
          std::min(static_cast<size_t>(std::max<ptrdiff_t>(res.offset, 0)), t.size());
      const int line = 1 + static_cast<int>(std::count(t.begin(), t.begin() + off, '\n'));
      return fail(SourceName(path, type) + ":" + std::to_string(line) +
                  ": malformed XML: " + res.description());
    }
  }
  pugi::xml_node root;
  try {
    // select_node throws on an expression it cannot compile. An expression that selects an
    // attribute gives a null node() and ends as "no element" below.
    root = document.select_node(rootname.c_str()).node();
  } catch (const pugi::xpath_exception& e) {
    return fail("bad path expression \"" + rootname + "\": " + e.what());
  }
  if (!root) return fail(SourceName(path, type) + ": no <" + rootname + "> element");
  std::vector<pugi::xml_node> out;
  // Only direct children are taken, and they are handles into the document, which must outlive the
  // list. Text nodes can be among them, not just elements.
  for (pugi::xml_node ch = root.first_child(); ch; ch = ch.next_sibling()) out.push_back(ch);
  return out;
}

pugi::xml_document& XmlExtend::SaveToLocal(pugi::xml_document& document, const std::string& name) {
  // Elements never attached with AddTo are dropped here so that they stay out of the file; handles
  // to them are invalid afterwards.
  if (pugi::xml_node s = document.child("__detached__")) document.remove_child(s);
  std::filesystem::create_directories(Device::DataFolder());
  document.save_file((Device::DataFolder() / (name + ".xml")).c_str());
  return document;
}

pugi::xml_node XmlExtend::CreateXmlElement(pugi::xml_node, pugi::xml_document& document,
                                           const std::string& name) {
  return Scratch(document).append_child(name.c_str());
}

pugi::xml_node XmlExtend::AddTo(pugi::xml_node element, pugi::xml_node node) {
  // Read before the move, because afterwards element has a new parent and the scratch node could
  // not be found through it.
  pugi::xml_node from = element.parent();
  pugi::xml_node moved = node.append_move(element);
  // The scratch parent goes as soon as it is empty, so it never stands in for the root.
  if (from && std::string_view(from.name()) == "__detached__" && !from.first_child())
    from.parent().remove_child(from);
  // Null when pugixml refuses the move, for instance into a node of another document; element then
  // stays where it was.
  return moved;
}

void XmlExtend::SetAttribute(pugi::xml_node element, const char* name, const std::string& value) {
  pugi::xml_attribute a = element.attribute(name);
  // An existing attribute is reused, so setting a name twice overwrites the value instead of
  // writing a duplicate.
  if (!a) a = element.append_attribute(name);
  a.set_value(value.c_str());
}

}  // namespace brimble
