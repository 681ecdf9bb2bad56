// The support and feature-request mails: a mailto: link whose subject names
// the product and version and whose body carries the system version and a
// template for the user to fill in.
#pragma once

#include <string>

namespace calmora::support {

struct MailTemplate {
  const char* subjectFormat;  // "%@" for the product name, then for its version
  const char* closingText;    // follows the system version in the body
};

const MailTemplate& supportRequestMail();
const MailTemplate& featureRequestMail();

// The link for `mail`, addressed to supportAddress().
std::string composeMailLink(const MailTemplate& mail, const std::string& displayName,
                            const std::string& appVersion, const std::string& systemVersion);

}  // namespace calmora::support
