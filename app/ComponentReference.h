// The level designer's component reference: every registered component type with its editor
// fields (kind and default) and its bindable methods (argument kind), as Markdown. It is what
// `brimble --components` prints and what docs/components.md holds.
#pragma once
#include <iosfwd>

namespace brimble {

void PrintComponentReference(std::ostream& out);

}  // namespace brimble
