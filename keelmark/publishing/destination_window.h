#pragma once

namespace km::publishing {

struct PublishRun;

// The destination window: where the run's page goes and how it looks. It may change the run's
// PublishFile and set its preview flag. Returns the window's response: 1 publish, 2 cancelled,
// 100 back (run the template again), 101 publish and show the window again.
int WinPublishWiz(PublishRun& run);

} // namespace km::publishing
