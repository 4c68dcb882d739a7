// The level designer's component reference: the checked-in docs/components.md must be exactly
// what the program prints, and a block must carry inherited fields, defaults and argument kinds.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "tests/read_all.h"

namespace {

std::string ProgramReference() {
  std::string out;
  FILE* p = popen((std::string("'") + BRIMBLE_BINARY + "' --components").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0);
  return out;
}

// The block of one type: from its heading to the next.
std::string Block(const std::string& doc, const std::string& type) {
  const size_t at = doc.find("\n## " + type + "\n");
  if (at == std::string::npos) return "";
  const size_t end = doc.find("\n## ", at + 1);
  return doc.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(ComponentReference, CheckedInFileIsWhatTheProgramPrints) {
  const std::string printed = ProgramReference();
  const std::string file =
      brimble::test::ReadAll(std::string(BRIMBLE_SOURCE_DIR) + "/docs/components.md");
  if (printed == file) return;
  std::istringstream a(printed), b(file);
  std::string la, lb;
  int line = 1;
  while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
  ADD_FAILURE() << "docs/components.md is stale from line " << line << ": run `make components`"
                << "\n  program: " << la << "\n  file:    " << lb;
}

TEST(ComponentReference, BlockShowsInheritedFieldsDefaultsAndArguments) {
  const std::string doc = ProgramReference();
  const std::string drag = Block(doc, "DragToTarget");
  ASSERT_FALSE(drag.empty());
  for (const char* row : {
           "Base: DragCore < TouchEventBehaviour. Placeable in a scene file.",
           "| `mouseDown` | `bool` | `false` | TouchEventBehaviour |",
           "| `moveWithParent` | `bool` | `true` | DragCore |",
           "| `successDis` | `float` | `0.1` |  |",
           "| `target` | `ref<Object>` |  |  |",
           "| `onMoveToTarget` | `EventList` |  |  |",
           "| `_SetCanSuccess` | bool |  |",
           "| `StopMove` | none | DragCore |",
       })
    EXPECT_NE(drag.find(row), std::string::npos) << row << "\nin\n" << drag;
  EXPECT_NE(Block(doc, "DragCore").find("Not placeable (a base only)."), std::string::npos);
  // Enum kinds by their names, component references, and types from every part of the game.
  EXPECT_NE(Block(doc, "AccelerationBehaviour")
                .find("| `xCompareType` | `AccelerationBehaviour.CompType` | `Equals` |  |"),
            std::string::npos);
  EXPECT_NE(Block(doc, "DoubleTouchBehaviour").find("`ref<Component>`"), std::string::npos);
  for (const char* type : {"Image", "LevelBehaviour", "SFXManager", "TestOutSide", "Object"})
    EXPECT_FALSE(Block(doc, type).empty()) << type;
}

}  // namespace
