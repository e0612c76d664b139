#include "ui/link_command.h"

#include <memory>

#include "link/link_session.h"
#include "ui/link_client.h"
#include "ui/page_context.h"

namespace zel {

void RunCommand(PageContext& context, QWidget* page, std::function<bool(LinkSession&)> command,
                std::function<void()> succeeded, QObject* owner) {
  if (!context.link) return;
  // Empty while the command succeeded; the failure text is taken on the worker, beside the exchange.
  auto failure = std::make_shared<std::string>();
  context.link->Run(
      owner ? owner : page,
      [command = std::move(command), failure](LinkSession& s) {
        if (!command(s)) *failure = FailureText(s);
      },
      [&context, page, failure, succeeded = std::move(succeeded)] {
        if (failure->empty()) {
          if (succeeded) succeeded();
          return;
        }
        context.messages->Show(page, LinkTr(*failure), MessageTitle::Notice);
      });
}

}  // namespace zel
