// Definition: whether a puzzle is timed.
#include "solver/definition.h"

namespace solver {

bool Definition::Timed() const {
  for (const Kind& kind : persons.Kinds()) {
    if (kind.time > 0) return true;
  }
  return false;
}

}  // namespace solver
