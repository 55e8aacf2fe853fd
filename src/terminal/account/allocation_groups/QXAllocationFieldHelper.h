// The field configurations of the allocation lists. Only its creation is built so far; the
// application configuration holds the one instance.
#pragma once

class QXAllocationFieldHelper {
public:
    QXAllocationFieldHelper() = default;
};
