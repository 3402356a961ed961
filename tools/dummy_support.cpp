// Keeps the test-support library non-empty before the first writer lands.
namespace zor_support_anchor { int support_anchor = 0; }
