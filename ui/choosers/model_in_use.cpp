/*
 * Gives the counts of the model in use from the link's connection state and the workspace's system
 * settings and model list.
 */
#include "ui/choosers/model_in_use.h"

#include "link/link_session.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/system_settings.h"
#include "ui/link_client.h"
#include "ui/page_context.h"

namespace zel {

ControllerCounts CountsInUse(PageContext& context) {
  uint32_t connected = 0;
  // connected stays 0 when there is no link or it is down; otherwise it is the model id reported
  // by the session's identity.
  if (context.link != nullptr && context.link->Connected()) connected = context.link->Session().Identity().model_id;
  return CountsOfModelInUse(connected, uint32_t(context.workspace->System().devType), context.workspace->Models());
}

}  // namespace zel
