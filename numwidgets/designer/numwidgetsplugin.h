// The Qt Designer plugin of the Qt face: one collection that offers NumEdit,
// NumSpinBox and NumLabel in the group "Numeric Widgets".
#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <functional>

namespace numwidgets::designer {

// One widget class as Designer sees it: its names, texts, icon, default
// form XML and how to make one.
class WidgetEntry : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
  struct Description {
    QString className;   // with its namespace, as uic writes it
    QString includeFile; // as a program includes it
    QString toolTip;
    QString whatsThis;
    QString domXml;      // the widget's default geometry and properties
    QIcon icon;
    std::function<QWidget*(QWidget*)> create;
  };
  WidgetEntry(Description description, QObject* parent);

  QString name() const override { return m_description.className; }
  QString group() const override;
  QString toolTip() const override { return m_description.toolTip; }
  QString whatsThis() const override { return m_description.whatsThis; }
  QString includeFile() const override { return m_description.includeFile; }
  QIcon icon() const override { return m_description.icon; }
  bool isContainer() const override { return false; }
  QWidget* createWidget(QWidget* parent) override { return m_description.create(parent); }
  QString domXml() const override { return m_description.domXml; }
  bool isInitialized() const override { return m_initialized; }
  void initialize(QDesignerFormEditorInterface*) override { m_initialized = true; }

private:
  Description m_description;
  bool m_initialized = false;
};

class NumWidgetsPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
  Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
  explicit NumWidgetsPlugin(QObject* parent = nullptr);
  QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return m_widgets; }

private:
  QList<QDesignerCustomWidgetInterface*> m_widgets;
};

} // namespace numwidgets::designer
