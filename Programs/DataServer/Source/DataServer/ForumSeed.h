#pragma once

#include <cstdint>

#include "DataServer/CivilTime.h"
#include "DataServer/MarketData.h"
#include "DataServer/Store.h"

namespace DataServer
{

	// Something to read in the forums on a first start: messages of several users on a few values,
	// with answers, ratings, photos, shared charts and configurations, and the news of the house
	// account. The users have no password anybody knows.
	void SeedDemoForum(Store& store, Market& market, int64_t demoId, LocalSeconds now);

} // namespace DataServer
