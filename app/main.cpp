// Entry point of the brimble program: everything it does is in app/Program.cpp.
#include <iostream>

#include "app/Program.h"

int main(int argc, char** argv) {
  return brimble::RunProgram(argc, argv, std::cout, std::cerr);
}
