/*
 * The base implementation drops the callback, so callers get no result.
 */
#include "flight_events/abstract_ads_provider.h"

void AbstractAdsProvider::ShowRewardedAd(OnShowResultAction /*resultCallback*/) {}
