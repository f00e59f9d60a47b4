#pragma once

// The browser engine (Qt WebEngine, built from Chromium) frees memory in ways the address
// sanitizer reports as faults inside the engine's own code, so its tests are skipped in a build
// under the sanitizer; the plain build runs them.

namespace km::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kBrowserEngineUnderSanitizer = true;
#else
inline constexpr bool kBrowserEngineUnderSanitizer = false;
#endif

} // namespace km::test
