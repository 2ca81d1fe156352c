// The process-wide ad client in use.
#include "game/platform/AdClient.h"

#include "game/platform/NullAdClient.h"

namespace {

// Keeps the client in a function-local static, built on first use. Installing another destroys the
// old one, so references from current() end there.
std::unique_ptr<AdClient>& installedClient() {
    static std::unique_ptr<AdClient> client;
    return client;
}

}  // namespace

AdClient& AdClient::current() {
    auto& client = installedClient();
    if (!client) client = std::make_unique<NullAdClient>();
    return *client;
}

void AdClient::install(std::unique_ptr<AdClient> client) {
    installedClient() = std::move(client);
}
