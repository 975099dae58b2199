// Helpers for the program's own tests live in this folder.
namespace testing_support {}
