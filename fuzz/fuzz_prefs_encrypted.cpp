// The framework preference file's encrypted form. The first byte picks the mode: decrypt the rest
// as a stored file, or encrypt the rest and check that it decrypts to the same text.
#include "framework/core/PrefsFormat.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    if (size == 0) return 0;
    const auto key = kesto::prefs::buildKey("Qx7k", "ab12cd34");
    const std::string_view rest = fuzz::asText(data + 1, size - 1);
    std::string plain, error;
    if (data[0] & 1) {
        if (!kesto::prefs::decrypt(key, rest, plain, error)) return 0;
        kesto::PrefsTable table;
        (void)kesto::prefs::deserialize(plain, table);
    } else {
        const std::string sealed = kesto::prefs::encrypt(key, rest);
        if (!kesto::prefs::decrypt(key, sealed, plain, error) || plain != rest) fuzz::violated("encrypted text does not decrypt to itself");
    }
    return 0;
}
