// SPDX-License-Identifier: MIT
// The consent strings the consent SDK leaves in the shared application preferences: the input is
// the preference file; every vendor and purpose query over it must answer without a fault.
#include "framework/consent/CMPManager.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ConsentSdk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::scratch();
    fuzz::quiet();
    {
        std::ofstream out(platform::SharedPreferences::filePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Vendor ids around the usual string lengths, the edges and beyond them.
    for (int vendor : {-1, 0, 1, 2, 754, 755, 756, 100000}) {
        for (int purpose : {0, 1, 3, 4, 7, 11, 64}) {
            (void)kesto::CMP::GoogleCMPManager::HasPurposeConsent(purpose, vendor);
            (void)kesto::CMP::GoogleCMPManager::HasLegitimateInterest(purpose, vendor);
        }
    }
    (void)kesto::CMP::GoogleCMPManager::HasPublisherConsent(1);
    (void)platform::SharedPreferences::GetString("IABTCF_TCString");
    return 0;
}
