// XmlExtend: the small XML toolkit of the string tables (load a node list from literal text, the
// data folder or a text resource; read a typed attribute) plus a few writing operations for
// documents saved to the data folder. Include it only where XML is read: it brings in pugixml.
#pragma once
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/StringExtend.h"

namespace brimble {

enum class XmlPathType {
  Content = 0,    // the path argument is the XML text itself
  Local = 1,      // <data folder>/<path>.xml
  Resources = 2,  // the text resource "Xml/<path>" (assets/Resources/Xml/<path>.xml)
};

struct XmlExtend {
  // Loads the document from the source `type` names, then gives the child nodes of the first
  // node that the path expression `rootname` selects (for a plain name: the root element of that
  // name). Any other type loads nothing and selects in the unchanged document. On failure
  // (no such file or resource, malformed XML, nothing selected) the list is empty and `error`,
  // when given, says what and where: "Resources/Xml/UIXml.xml:12: malformed XML: ...".
  static std::vector<pugi::xml_node> GetXmlNodeList(pugi::xml_document& document,
                                                    const std::string& path,
                                                    const std::string& rootname, XmlPathType type,
                                                    std::string* error = nullptr);

  // The attribute's text converted to T as StringExtend::ToT does (throws FormatError for a
  // number that is not one); an absent attribute reads as empty text.
  template <class T>
  static T GetAttribute(const pugi::xml_node& element, const char* attribute_name) {
    return StringExtend::ToT<T>(element.attribute(attribute_name).value());
  }

  // Writes the document to <data folder>/<name>.xml.
  static pugi::xml_document& SaveToLocal(pugi::xml_document& document, const std::string& name);
  // A new element called `name` made by `document`, not yet attached (the first argument is
  // unused).
  static pugi::xml_node CreateXmlElement(pugi::xml_node element, pugi::xml_document& document,
                                         const std::string& name);
  template <class V>
  static pugi::xml_node XeSetAttribute(pugi::xml_node element, const char* name, const V& value) {
    if constexpr (std::is_convertible_v<V, std::string_view>) {
      SetAttribute(element, name, std::string(std::string_view(value)));
    } else if constexpr (std::is_same_v<V, bool>) {
      SetAttribute(element, name, value ? "True" : "False");
    } else if constexpr (std::is_floating_point_v<V>) {
      SetAttribute(element, name, FormatFloat(static_cast<float>(value)));
    } else {
      SetAttribute(element, name, std::to_string(value));
    }
    return element;
  }
  // Appends element as the last child of node.
  static pugi::xml_node AddTo(pugi::xml_node element, pugi::xml_node node);

  // The 1-based line of a node in the text it was parsed from (0 when unknown).
  static int LineOf(const pugi::xml_node& node, std::string_view sourceText);
  // Where a source of the given type lives, for messages: "Resources/Xml/UIXml.xml".
  static std::string SourceName(const std::string& path, XmlPathType type);

 private:
  static void SetAttribute(pugi::xml_node element, const char* name, const std::string& value);
};

}  // namespace brimble
