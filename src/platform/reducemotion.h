#pragma once

// The user's wish for less motion on screen, from the desktop's accessibility settings.
namespace ReduceMotion {

// True when the user asked the system to reduce motion. Read once per process: the answer is cached, so a change
// of the setting takes effect at the next start.
[[nodiscard]] bool requested();

}
