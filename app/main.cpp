// Entry point of the brimble program.
#include <cstdio>

int main() {
  std::puts("brimble");
  return 0;
}
