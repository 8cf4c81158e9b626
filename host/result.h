#pragma once
// The result code of the platform-shaped calls (input devices, the Direct3D 8
// device): 0 for success, negative values for failures.
#include <cstdint>

namespace host {

typedef int32_t HRESULT;

}  // namespace host
