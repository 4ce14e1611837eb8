#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Modal message boxes, behind one function so that tests can answer them.
enum class MessageIcon { Information, Question, Warning, Error };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
    MessageIcon icon;
    QString caption;
    QString text;
    MessageButtons buttons;
};

// Shows the box and waits for it; for Yes and No, Yes is the default button.
MessageAnswer showMessage(const MessageRequest &request, QWidget *parent = nullptr);

// For tests: while set, boxes are not shown; the function sees each request and answers it.
void setMessageResponder(std::function<MessageAnswer(const MessageRequest &)> responder);
