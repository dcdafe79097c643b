#include "results/trae.h"

namespace kalibet::results {

session::Message downloadErrorMessage(int status, const std::string& statusText)
{
    return {"Error al descargar la página: " + std::to_string(status) + " - " + statusText, "Error",
            session::Icon::Error};
}

TraeResult trae(HttpClient& http, const std::string& url)
{
    HttpResponse r = http.get(url);
    TraeResult result;
    if (r.failed() || r.status == 0) {
        return result;
    }
    result.status = r.status;
    if (r.status != 200) {
        result.message = downloadErrorMessage(r.status, r.statusText);
        return result;
    }
    result.text = std::move(r.body);
    return result;
}

} // namespace kalibet::results
