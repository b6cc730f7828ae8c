// The level of every frame in what ships: all that the CPU and the system support.
#include "compose/kernels/cpu_level.h"

namespace zu {

CpuLevel ActiveCpuLevel() { return SupportedCpuLevel(); }

}  // namespace zu
