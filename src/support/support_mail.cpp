/*
 * Defines the support and feature-request mail templates and turns one into a mailto: link. The
 * subject format is filled with the product name and then its version. The body joins the
 * greeting, the system version and the template's closing text, in that order. The result goes to
 * mailLink, addressed to the support address.
 */
#include "support/support_mail.h"

#include "platform/format.h"
#include "support/support_links.h"

namespace calmora::support {
namespace {

// Empty lines after the greeting leave room for the user's words.
const char* const kGreeting = "Hi Quorvel,\n\n\n\n\nmy OS:";

}  // namespace

const MailTemplate& supportRequestMail() {
  static const MailTemplate mail{"%@ v%@ - support request", "\nmy issue:\n\n\n\n\nmyname:\nmycountry:"};
  return mail;
}

const MailTemplate& featureRequestMail() {
  // The subject keeps its long-standing spelling.
  static const MailTemplate mail{"%@ v%@ - frature request", "\nmy request:\n\n\n\n\nmyname:\nmycountry:"};
  return mail;
}

std::string composeMailLink(const MailTemplate& mail, const std::string& displayName,
                            const std::string& appVersion, const std::string& systemVersion) {
  const std::string subject = platform::stringWithFormat(mail.subjectFormat, displayName, appVersion);
  // The system version follows "my OS:" with no space added, and the closing text's leading
  // newline is what ends that line.
  const std::string body = platform::stringWithFormat("%@%@%@", kGreeting, systemVersion, mail.closingText);
  return mailLink(subject, body, supportAddress());
}

}  // namespace calmora::support
