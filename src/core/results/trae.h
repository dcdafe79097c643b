#pragma once

#include "results/httpclient.h"
#include "session/messages.h"

#include <optional>
#include <string>

namespace kalibet::results {

/// Outcome of `trae`: the text, and the message to show when the server answered with an error.
struct TraeResult
{
    /// The body for status 200; empty otherwise.
    std::string text;
    /// "Error al descargar la página: <status> - <status text>" ("Error", error icon) when the
    /// server answered with another status. No message when no answer came at all.
    std::optional<session::Message> message;
    /// The status of the answer; 0 when no answer came.
    int status = 0;
};

/// One GET of `url`. Every failure (no network, time-out, answer too large) gives the empty text.
TraeResult trae(HttpClient& http, const std::string& url);

/// The message of an answer with a status other than 200.
session::Message downloadErrorMessage(int status, const std::string& statusText);

} // namespace kalibet::results
