#pragma once

#include "game/equipment/Tool.h"

//! A tool that puts a model into the world around the hunter: a tent, the tree stand or the
//! blind. The model is the file's first visual with its mesh at a tenth of the size it was
//! modelled at.
class ShelterTool : public Tool
{
public:
    //! Owned; in the world while the shelter stands.
    qVisual* model = nullptr;

    ~ShelterTool() override;
    void Release() override;

protected:
    //! The icon and the model. Throws TeskError when either does not load.
    void LoadFiles(qDevice* device, const char* icon, const char* modelPath);
};
