#include "keelmark/services/messages.h"

#include <cstdio>

// Until the message windows stand on the window runtime, messages go to standard error and
// questions are answered Cancel, which never loses data.
namespace km::services {

void MyMessage(const std::string& text)
{
    std::fprintf(stderr, "Message - %s\n", text.c_str());
}

void MessageList(const std::string& text)
{
    MyMessage(text);
}

int Confirm(const std::string& text)
{
    std::fprintf(stderr, "Confirm - %s\n", text.c_str());
    return 0;
}

void OnceMessage(const std::string& text, const std::string& /*caption*/, const std::string& /*key*/)
{
    MyMessage(text);
}

}  // namespace km::services
