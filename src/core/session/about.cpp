#include "session/about.h"

#include "addresses.h"
#include "domain/rules.h"
#include "product.h"

namespace kalibet::session {

AboutTexts aboutTexts(std::string_view systemName, std::string_view webAddress)
{
    std::string site(domain::trimSpaces(webAddress));
    if (site.empty()) {
        site = addresses::kMakerHost;
    }
    AboutTexts t;
    t.title = product::kNameAndVersion;
    t.system = "S.O: " + std::string(systemName);
    // The address may carry a path after the host; the caption is the host alone.
    t.siteCaption = site.substr(0, site.find('/'));
    t.siteLink = "http://" + site;
    t.mailCaption = addresses::kSupportEmail;
    t.mailLink = std::string("mailto:") + addresses::kSupportEmail;
    return t;
}

} // namespace kalibet::session
