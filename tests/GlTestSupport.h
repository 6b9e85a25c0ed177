#pragma once
// For tests that draw: the GL driver keeps allocations until the process ends, which are not ours
// to report. Under the sanitizers its libraries are kept mapped to the end (SDL would unload them
// with the video), so the leak report can name them and the suppressions here apply.
namespace edo::test {
void KeepGlDriverLoaded();
}  // namespace edo::test
