#pragma once

#include <QtGlobal>

// The machine's physical memory, which decides the model the setup assistant recommends.
namespace Memory {

// The installed memory in bytes; 0 when the system does not tell.
[[nodiscard]] qint64 physicalBytes();

// physicalBytes() in whole gibibytes, the remainder dropped.
[[nodiscard]] qint64 gigabytes();

}
