#include "level/nimbo_ads_provider.h"

// No rewarded-video service stands behind this provider yet: nothing is shown, and since nothing
// was watched the callback is not called either.
void NimboAdsProvider::ShowRewardedAd(OnShowResultAction /*resultCallback*/) {}
