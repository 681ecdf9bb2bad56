/*
 * Each function below turns one sound-server query or change into a single bounded round trip. It
 * asks the connection for a ready context, starts a libpulse operation whose callback fills a
 * result struct on the caller's stack and signals the connection, then lets complete() wait for
 * that struct's done flag until the deadline. A missing context or an unfinished operation leaves
 * the default serverFailed reply, while a server verdict against the named sink becomes
 * noSuchSink. Sink details are copied out inside the callback, because libpulse's info structures
 * live only for that call.
 */
#include "desktop/audio/pulse_requests.h"

#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/volume.h>

namespace desktop::audio {
namespace {

SinkFacts factsOf(const pa_sink_info& info) {
  SinkFacts facts;
  facts.name = info.name != nullptr ? info.name : "";
  facts.index = info.index;
  // The port loop stops at the first null entry, so a port array with a hole is cut short there;
  // null names become empty strings.
  for (std::uint32_t i = 0; i < info.n_ports && info.ports != nullptr && info.ports[i] != nullptr; ++i)
    facts.ports.push_back(PortFacts{info.ports[i]->name != nullptr ? info.ports[i]->name : "", info.ports[i]->type});
  if (info.active_port != nullptr && info.active_port->name != nullptr) facts.activePort = info.active_port->name;
  // pa_proplist_gets returns null when the sink has no form-factor property, which leaves
  // formFactor empty.
  if (const char* formFactor = pa_proplist_gets(info.proplist, PA_PROP_DEVICE_FORM_FACTOR)) facts.formFactor = formFactor;
  for (std::uint8_t c = 0; c < info.channel_map.channels; ++c) facts.channelPositions.push_back(info.channel_map.map[c]);
  for (std::uint8_t c = 0; c < info.volume.channels; ++c) facts.volumes.push_back(info.volume.values[c]);
  facts.mute = info.mute != 0;
  return facts;
}

// Filled by onSinkInfo over several calls: one call per sink, then one closing call.
struct SinkList {
  PulseConnection* connection = nullptr;
  bool done = false;
  bool failed = false;  // the server answered "no such entity" or an error
  std::vector<SinkFacts> sinks;
};

// libpulse calls this once per sink with eol 0, then once more with eol 1 at the end of the list
// or negative on error. Only that closing call sets done, so complete() waits for the whole list.
void onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
  auto* list = static_cast<SinkList*>(userdata);
  if (eol == 0 && info != nullptr) {
    list->sinks.push_back(factsOf(*info));
    return;
  }
  list->failed = eol < 0;
  list->done = true;
  PulseConnection::signal(list->connection);
}

struct Success {
  PulseConnection* connection = nullptr;
  bool done = false;
  bool ok = false;
};

// A zero ok is the server refusing the change; callers report it as noSuchSink.
void onSuccess(pa_context*, int ok, void* userdata) {
  auto* result = static_cast<Success*>(userdata);
  result->ok = ok != 0;
  result->done = true;
  PulseConnection::signal(result->connection);
}

}  // namespace

// Asked by name, the server sends at most one sink. An error reply (eol < 0), as for an unknown
// name, or an empty list both read as noSuchSink, while a timeout or a lost server keeps
// serverFailed.
Answer<SinkFacts> requestSink(PulseConnection& connection, const std::string& name, Deadline deadline) {
  pa_context* context = connection.readyContext(deadline);
  if (context == nullptr) return {};
  SinkList list;
  list.connection = &connection;
  if (!connection.complete(pa_context_get_sink_info_by_name(context, name.c_str(), onSinkInfo, &list), deadline,
                           [&] { return list.done; }))
    return {};
  if (list.failed || list.sinks.empty()) return {Reply::noSuchSink, {}};
  return {Reply::ok, list.sinks.front()};
}

// An error ending the list counts as serverFailed here, not noSuchSink, since no name was asked
// for.
Answer<std::vector<SinkFacts>> requestAllSinks(PulseConnection& connection, Deadline deadline) {
  pa_context* context = connection.readyContext(deadline);
  if (context == nullptr) return {};
  SinkList list;
  list.connection = &connection;
  if (!connection.complete(pa_context_get_sink_info_list(context, onSinkInfo, &list), deadline, [&] { return list.done; }) ||
      list.failed)
    return {};
  return {Reply::ok, std::move(list.sinks)};
}

Answer<std::optional<std::string>> requestDefaultSink(PulseConnection& connection, Deadline deadline) {
  pa_context* context = connection.readyContext(deadline);
  if (context == nullptr) return {};
  struct ServerInfo {
    PulseConnection* connection = nullptr;
    bool done = false;
    std::optional<std::string> defaultSink;
  } result;
  result.connection = &connection;
  // Capturing nothing lets the lambda convert to the plain function pointer that libpulse takes.
  const auto onInfo = [](pa_context*, const pa_server_info* info, void* userdata) {
    auto* out = static_cast<ServerInfo*>(userdata);
    // A server without a default sink leaves defaultSink empty, and the answer is still ok.
    if (info != nullptr && info->default_sink_name != nullptr) out->defaultSink = info->default_sink_name;
    out->done = true;
    PulseConnection::signal(out->connection);
  };
  if (!connection.complete(pa_context_get_server_info(context, onInfo, &result), deadline, [&] { return result.done; }))
    return {};
  return {Reply::ok, result.defaultSink};
}

Reply requestSinkVolume(PulseConnection& connection, const std::string& name, const std::vector<std::uint32_t>& volumes,
                        Deadline deadline) {
  pa_context* context = connection.readyContext(deadline);
  if (context == nullptr) return Reply::serverFailed;
  // Values are copied in channel order, e.g. {65536, 32768} sets the first channel to
  // PA_VOLUME_NORM and the second to half of it.
  pa_cvolume volume{};
  volume.channels = static_cast<std::uint8_t>(volumes.size());
  for (std::size_t c = 0; c < volumes.size() && c < PA_CHANNELS_MAX; ++c) volume.values[c] = volumes[c];
  Success result;
  result.connection = &connection;
  if (!connection.complete(pa_context_set_sink_volume_by_name(context, name.c_str(), &volume, onSuccess, &result), deadline,
                           [&] { return result.done; }))
    return Reply::serverFailed;
  return result.ok ? Reply::ok : Reply::noSuchSink;
}

Reply requestSinkMute(PulseConnection& connection, const std::string& name, bool mute, Deadline deadline) {
  pa_context* context = connection.readyContext(deadline);
  if (context == nullptr) return Reply::serverFailed;
  Success result;
  result.connection = &connection;
  if (!connection.complete(pa_context_set_sink_mute_by_name(context, name.c_str(), mute ? 1 : 0, onSuccess, &result),
                           deadline, [&] { return result.done; }))
    return Reply::serverFailed;
  return result.ok ? Reply::ok : Reply::noSuchSink;
}

}  // namespace desktop::audio
