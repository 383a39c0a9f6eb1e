// One HTTP exchange, polled from frame to frame. Its end shows in a later frame, never inside Send.
//
//     HttpRequest request(url);
//     request.Send();
//     while (!request.IsDone()) co_await NextFrame();
//
// Only http and https addresses are fetched. Certificate and host name are checked against the system's authorities and
// the "ca_file" setting. There is no cookie jar. Main thread only.
#pragma once

#include <optional>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class HttpRequest {
public:
    // The response code of a connection that broke off. Every other failure has the code 0.
    static constexpr int kConnectionLost = -1005;

    explicit HttpRequest(std::string_view url);
    HttpRequest(HttpRequest&&) noexcept;
    HttpRequest& operator=(HttpRequest&&) noexcept;
    // Abandons an exchange that is still running.
    ~HttpRequest();

    // Before Send. A request with a form or a body is a POST, any other a GET.
    void SetHeader(std::string_view name, std::string_view value);
    // One part of a multipart form, with the file name `name` + ".dat" and the type application/octet-stream.
    void AddFormBytes(std::string_view name, std::string_view bytes);
    void SetBody(std::string_view bytes, std::string_view contentType);
    // A longer reply ends the exchange as an error. Without this, a gigabyte.
    void LimitReply(std::size_t bytes);
    // Once; make a new request to try again.
    void Send();

    bool IsDone() const;
    // The exchange was not completed. A reply with an error status is not an error.
    bool IsError() const;
    const std::string& Error() const;
    // How much of the reply has come, from 0 to 1.
    float Progress() const;

    // Empty or 0 until the exchange is done.
    int ResponseCode() const;
    const std::string& Body() const;
    // The name's case is ignored. Several headers of one name are joined by ", ".
    std::string ResponseHeader(std::string_view name) const;
    std::vector<std::string> ResponseHeaders(std::string_view name) const;

    // The address asked for; once done, the one that redirects led to.
    const std::string& Address() const;

    struct Transfer;

private:
    std::unique_ptr<Transfer> m_transfer;
};

namespace Http {

// Whether there is any network that could lead to the game's server.
bool IsNetworkReachable();
// Makes the device report the network as there or gone, as a phone in a tunnel does; nullopt asks the device again.
void SimulateReachability(std::optional<bool> reachable);

}  // namespace Http
