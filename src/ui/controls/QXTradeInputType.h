// The kind of a ticket input: it decides how a numeric field treats what is typed.
#pragma once

enum class QXTradeInputType : int { unknown = 0, price = 1, amount = 2, percent = 3 };
