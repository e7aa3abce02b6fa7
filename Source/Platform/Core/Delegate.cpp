/*
 * Issues binding handles from one counter, pre-incremented so 0 stays invalid.
 */
#include "Core/Delegate.h"

FDelegateHandle FDelegateHandle::New()
{
	static uint64 Next = 0;
	FDelegateHandle Handle;
	Handle.Id = ++Next;
	return Handle;
}
