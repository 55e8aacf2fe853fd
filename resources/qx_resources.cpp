// The shipped files are compiled in by rcc; this unit only gives the library a body.
namespace qx::resources {
int linked() { return 1; }
} // namespace qx::resources
