// The main of a fuzz target built without libFuzzer: feeds the target's function the empty
// input and then every file under the paths given (files, or folders read recursively in
// name order), as libFuzzer would replay a corpus, and stops at the first input that
// crashes or aborts. The test suite runs each target over its seeds this way, so a target
// that no longer builds, or an input that once crashed and was kept, fails every test run.
//
//   fuzz_<name> fuzz/corpus/<name> [more files or folders...]
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Optional, as for libFuzzer: the targets that need an application object define it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

namespace fs = std::filesystem;

bool collect(const fs::path &path, std::vector<fs::path> &inputs)
{
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, error))
        return false;
    std::vector<fs::path> found;
    for (const auto &entry : fs::recursive_directory_iterator(path, error)) {
        if (entry.is_regular_file())
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return !error;
}

std::vector<uint8_t> contents(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// libFuzzer never hands a target a null pointer, not even with the empty input.
int replay(const std::vector<uint8_t> &bytes)
{
    static const uint8_t none = 0;
    return LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!collect(argv[i], inputs)) {
            std::fprintf(stderr, "%s: no input file or folder at %s\n", argv[0], argv[i]);
            return 2;
        }
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    replay({});
    for (const fs::path &input : inputs) {
        // Named first, so that the output of a crash says which input caused it.
        std::printf("replaying %s\n", input.c_str());
        std::fflush(stdout);
        replay(contents(input));
    }
    std::printf("%zu inputs and the empty one replayed without a fault\n", inputs.size());
    return 0;
}
