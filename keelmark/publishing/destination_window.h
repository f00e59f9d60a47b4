#pragma once

namespace km::publishing {

// The destination window: where the page goes and how it looks. It may change PublishFile and set
// the preview flag of PublishRun. Its answer is the window response: 1 publish, 2 cancelled,
// 100 back (run the template again), 101 publish and show the window again.
void WinPublishWiz();

}  // namespace km::publishing
