// Included first and alone: the header must compile without help from the headers that usually
// come before it. Built with the tests; a header that needs more fails the build.
#include "game/level/ObjectBaseBehaviour.h"
