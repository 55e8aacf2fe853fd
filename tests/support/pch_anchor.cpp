// The test suites' precompiled headers are built once, with this small library, and reused by
// every suite (cmake/QxTargets.cmake).
namespace qx::test {
int pchAnchor() { return 0; }
} // namespace qx::test
