#include "fedlink/downloads.h"

#include <cstdio>
#include <fstream>

#include "platform/net/http.h"

namespace fedlink {

namespace {
constexpr long kDownloadTimeoutMs = 60000;
}

int Urldownload_And_Delete_From_Cache(const std::string& address, const std::string& file)
{
    std::remove(file.c_str());
    const platform::net::HttpResult reply = platform::net::HttpGet(address, kDownloadTimeoutMs);
    if (!reply.ok || reply.status >= 400) {
        return 0;
    }
    // Written under another name and renamed when complete, so that no caller reads half a reply.
    const std::string partial = file + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reply.body.data(), static_cast<std::streamsize>(reply.body.size()));
        if (!out.flush()) {
            out.close();
            std::remove(partial.c_str());
            return 0;
        }
    }
    if (std::rename(partial.c_str(), file.c_str()) != 0) {
        std::remove(partial.c_str());
    }
    return 0;
}

} // namespace fedlink
