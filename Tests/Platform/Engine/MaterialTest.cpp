/*
 * Checks how materials, mesh slots and skeletal meshes behave once loaded from the test content. A
 * material instance answers from its own values first and then from its parents, and writing to a
 * dynamic one must leave the parent as it was. Mesh slots own the dynamic instances made for them,
 * which the garbage collector is used to prove. Skeletal mesh files give a shape and a box, with
 * defaults where the file's values cannot be used.
 */
#include "EngineTestClasses.h"

#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/GameFramework/Character.h"
#include "Engine/GameFramework/StaticMeshActor.h"
#include "Render2D/Texture2D.h"

TEST_F(FEngineWorldTest, MaterialInstancesReadTheirParentsAndKeepTheirOwnValues)
{
	UMaterialInterface* Prueba = LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Test/Materials/M_Prueba.M_Prueba"));
	ASSERT_TRUE(Prueba);
	float Scalar = 0.f;
	FLinearColor Color;
	ASSERT_TRUE(Prueba->GetScalarParameterValue(FName(TEXT("Specular")), Scalar));
	EXPECT_FLOAT_EQ(Scalar, 0.3f);
	ASSERT_TRUE(Prueba->GetScalarParameterValue(FName(TEXT("Roughness")), Scalar));
	EXPECT_FLOAT_EQ(Scalar, 1.f);
	// A parameter unknown to the whole parent chain is reported by the result, not by a zero
	// value.
	EXPECT_FALSE(Prueba->GetScalarParameterValue(FName(TEXT("Metallic")), Scalar));
	// M_Prueba is itself an instance; the base is found by following its parents up to M_Base.
	EXPECT_EQ(Prueba->GetBaseMaterial()->GetName(), TEXT("M_Base"));

	AStaticMeshActor* Screen = Find<AStaticMeshActor>(TEXT("Pantalla"));
	UMaterialInstanceDynamic* Dynamic = UMaterialInstanceDynamic::Create(Prueba, Screen);
	ASSERT_TRUE(Dynamic);
	// Nothing is set on the new instance yet, so 0.3 comes from its parent.
	EXPECT_FLOAT_EQ(Dynamic->K2_GetScalarParameterValue(FName(TEXT("Specular"))), 0.3f);
	Dynamic->SetScalarParameterValue(FName(TEXT("Specular")), 0.5f);
	Dynamic->SetVectorParameterValue(FName(TEXT("Color")), FLinearColor(0.f, 0.125f, 0.f, 1.f));
	EXPECT_FLOAT_EQ(Dynamic->K2_GetScalarParameterValue(FName(TEXT("Specular"))), 0.5f);
	EXPECT_EQ(Dynamic->K2_GetVectorParameterValue(FName(TEXT("Color"))), FLinearColor(0.f, 0.125f, 0.f, 1.f));
	// The instance now has 0.125 green, but the parent must still give its own grey of 0.47.
	ASSERT_TRUE(Prueba->GetVectorParameterValue(FName(TEXT("Color")), Color));
	EXPECT_EQ(Color, FLinearColor(0.47f, 0.47f, 0.47f, 1.f));
	EXPECT_EQ(UMaterialInstanceDynamic::Create(nullptr, Screen), nullptr);

	UTexture2D* Texture = UTexture2D::CreateTransient(4, 4);
	ASSERT_TRUE(Texture);
	Dynamic->SetTextureParameterValue(FName(TEXT("Base Texture")), Texture);
	EXPECT_EQ(Dynamic->K2_GetTextureParameterValue(FName(TEXT("Base Texture"))), Texture);
	// Something that is not a texture is refused and the parameter keeps its texture.
	Dynamic->SetTextureParameterValue(FName(TEXT("Base Texture")), Screen);
	EXPECT_EQ(Dynamic->K2_GetTextureParameterValue(FName(TEXT("Base Texture"))), Texture);
	// Null, unlike an object of the wrong type, is accepted and clears the parameter.
	Dynamic->SetTextureParameterValue(FName(TEXT("Base Texture")), nullptr);
	EXPECT_EQ(Dynamic->K2_GetTextureParameterValue(FName(TEXT("Base Texture"))), nullptr);
}

TEST_F(FEngineWorldTest, MeshSlotsMakeAndKeepOneDynamicInstance)
{
	UStaticMeshComponent* Mesh = Find<AStaticMeshActor>(TEXT("Pantalla"))->GetStaticMeshComponent();
	UMaterialInstanceDynamic* First = Mesh->CreateDynamicMaterialInstance(0);
	ASSERT_TRUE(First);
	EXPECT_EQ(First->Parent->GetName(), TEXT("M_Prueba"));
	EXPECT_EQ(Mesh->GetMaterial(0), First);
	// A second call finds the dynamic instance already in the slot and returns it, rather than
	// making an instance of an instance. Values set on it earlier are therefore kept.
	EXPECT_EQ(Mesh->CreateDynamicMaterialInstance(0), First);
	// The second slot has no material of its own, so nothing to instance.
	EXPECT_EQ(Mesh->CreateDynamicMaterialInstance(1), nullptr);
	UMaterialInterface* Base = LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Test/Materials/M_Base.M_Base"));
	// The material passed in stands in for the empty slot's missing one, and the new instance is
	// put into the slot.
	UMaterialInstanceDynamic* OnSecond = Mesh->CreateDynamicMaterialInstance(1, Base);
	ASSERT_TRUE(OnSecond);
	EXPECT_EQ(Mesh->GetMaterial(1), OnSecond);
	Mesh->SetMaterial(0, nullptr);
	// Clearing the slot leaves it with M_Base, neither null nor the M_Prueba it showed at the
	// start.
	EXPECT_EQ(Mesh->GetMaterial(0)->GetName(), TEXT("M_Base"));
	// The instances live as long as the slots hold them.
	TWeakObjectPtr<UMaterialInstanceDynamic> WeakFirst = First;
	CollectGarbage();
	EXPECT_FALSE(WeakFirst.IsValid());
	// OnSecond is a raw pointer and holds nothing; the instance survives because slot 1 still
	// refers to it.
	EXPECT_TRUE(IsValid(OnSecond));
}

TEST_F(FEngineWorldTest, SkeletalMeshFilesGiveTheirShapeAndBounds)
{
	struct FCaso
	{
		const TCHAR* Ruta;
		// When false the load must give null, and the shape and box of the case are not looked at.
		bool Carga;
		const TCHAR* Forma;
		FBox Caja;
	};
	// The box a mesh has when its file gives no usable bounds: 50 to each side of the origin.
	const FBox PorDefecto(FVector(-50.0), FVector(50.0));
	const FCaso Casos[] = {
	    {TEXT("/Game/Test/Meshes/Figura.Figura"), true, TEXT("Cylinder"), FBox(FVector(-20, -20, -90), FVector(20, 20, 80))},
	    // A shape that is no text and bounds whose minimum is above the maximum are left at the defaults.
	    {TEXT("/Game/Test/Meshes/FiguraTorcida.FiguraTorcida"), true, TEXT(""), PorDefecto},
	    {TEXT("/Game/Test/Meshes/FiguraRota.FiguraRota"), false, TEXT(""), PorDefecto},
	    {TEXT("/Game/Test/Meshes/NoHay.NoHay"), false, TEXT(""), PorDefecto},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Ruta).ToUtf8());
		USkeletalMesh* Malla = LoadObject<USkeletalMesh>(nullptr, C.Ruta);
		ASSERT_EQ(Malla != nullptr, C.Carga);
		if (!Malla)
		{
			continue;
		}
		EXPECT_EQ(Malla->KalvShape, C.Forma);
		EXPECT_EQ(Malla->LocalBounds.Min, C.Caja.Min);
		EXPECT_EQ(Malla->LocalBounds.Max, C.Caja.Max);
	}
	// A component takes its bounds from the mesh it holds.
	ACharacter* Personaje = World()->SpawnActor<ACharacter>(FVector(0, 0, 100), FRotator::ZeroRotator);
	Personaje->GetMesh()->SetSkeletalMeshAsset(LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Test/Meshes/Figura.Figura")));
	// The top corner (20, 20, 80) is the one in Figura's file, not the default of 50, and is
	// local: the actor's height of 100 is not added.
	EXPECT_EQ(Personaje->GetMesh()->GetLocalBox().Max, FVector(20, 20, 80));
}
