#include "Core/CoreMinimal.h"

int main(int argc, char** argv)
{
	UE_LOG(LogCore, Display, TEXT("Engine layer started"));
	return 0;
}
