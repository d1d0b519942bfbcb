// The x87 control word the program runs with on every system: all six exceptions masked, 64-bit
// precision, round to nearest. The hardware reads it back as 0x137F (bit 6 is reserved and reads as set).
#pragma once

namespace platform {

constexpr unsigned short x87ControlWord = 0x133F;

}  // namespace platform
