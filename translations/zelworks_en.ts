<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CChooserPopup</name>
    <message>
        <location filename="../ui/choosers/choosers.cpp" line="+74"/>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CED_Gvar</name>
    <message>
        <location filename="../ui/choosers/ced_gvar.cpp" line="+50"/>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>初始值</source>
        <translation>Initial value</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>别名</source>
        <translation>Alias</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>设置全局变量的初始值：</source>
        <translation>Initial value of a global variable:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>全局变量ID：</source>
        <translation>Global variable ID:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>选择</source>
        <translation>Choose</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>全局变量初始值：</source>
        <translation>Initial value:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>CPopup_File</name>
    <message>
        <location filename="../ui/choosers/choosers.cpp" line="+74"/>
        <source>选择文件</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>文件名：</source>
        <translation>File name:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>类型：</source>
        <translation>Type:</translation>
    </message>
</context>
<context>
    <name>CPopup_Gvar</name>
    <message>
        <location line="+21"/>
        <source>选择全局变量</source>
        <translation>Choose global variable</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>选择的全局变量ID：</source>
        <translation>Chosen global variable ID:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>显示全部全局变量</source>
        <translation>All global variables</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>只显示整型全局变量</source>
        <translation>Integer global variables only</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>只显示浮点型全局变量</source>
        <translation>Floating-point global variables only</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>只显示有别名的全局变量</source>
        <translation>Global variables with an alias only</translation>
    </message>
</context>
<context>
    <name>CPopup_Jog</name>
    <message>
        <location filename="../ui/choosers/popup_jog.cpp" line="+37"/>
        <source>点动/点步/定点</source>
        <translation>Jog / Step / Move to</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>速度：</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>点动</source>
        <translation>Jog</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用点步，点步距为：</source>
        <translation>Step, step distance:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>移动到指定目标位置：</source>
        <translation>Move to target position:</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>CPopup_Select</name>
    <message>
        <location filename="../ui/choosers/popup_select.cpp" line="+15"/>
        <source>选择端口</source>
        <translation>Choose port</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>选择：</source>
        <translation>Choose:</translation>
    </message>
</context>
<context>
    <name>CPopup_SetQOR</name>
    <message>
        <location filename="../ui/choosers/choosers.cpp" line="+20"/>
        <source>选择控制器参数</source>
        <translation>Choose controller parameter</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>选择的控制器参数：</source>
        <translation>Chosen controller parameter:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>显示全部控制器参数</source>
        <translation>All controller parameters</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>只显示控制器轴参数</source>
        <translation>Axis parameters only</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>只显示控制器全局参数</source>
        <translation>Global parameters only</translation>
    </message>
</context>
<context>
    <name>LockWaitNotice</name>
    <message>
        <location filename="../ui/lock_wait_notice.cpp" line="+38"/>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>安装目录被占用</source>
        <translation>Installation folder in use</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>最多等待%1秒。</source>
        <translation>Waiting at most %1 seconds.</translation>
    </message>
</context>
<context>
    <name>zel</name>
    <message>
        <location filename="qtfree_texts.cpp" line="+7"/>
        <source>没有权限打开串口 %1：当前用户不在拥有该设备的用户组“%2”中。请执行 sudo usermod -aG %2 $USER，然后注销并重新登录。</source>
        <translation>No permission to open serial port %1: the current user is not in the group &quot;%2&quot; that owns the device. Run sudo usermod -aG %2 $USER, then log out and log in again.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有权限打开串口 %1：当前用户已加入用户组“%2”，但要注销并重新登录后才生效。</source>
        <translation>No permission to open serial port %1: the current user was added to the group &quot;%2&quot;, but this takes effect only after logging out and in again.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有权限打开串口 %1：设备的权限不允许读写。</source>
        <translation>No permission to open serial port %1: the device&apos;s permissions do not allow reading and writing.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>串口 %1 正被其他程序使用，请先关闭该程序。</source>
        <translation>Serial port %1 is in use by another program; close that program first.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>串口 %1 不存在，请检查连接线和设备。</source>
        <translation>Serial port %1 does not exist; check the cable and the device.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>地址 %1 格式不对，应为 tcp://主机:端口 或 rfc2217://主机:端口（可加 ?slack=毫秒）。</source>
        <translation>The address %1 is malformed; it must be tcp://host:port or rfc2217://host:port (optionally ?slack=ms).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>串口服务器 %1 拒绝连接，请检查端口号和服务器的设置。</source>
        <translation>The serial device server %1 refused the connection; check the port number and the server&apos;s settings.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>连接串口服务器 %1 超时，请检查地址和网络。</source>
        <translation>Connecting to the serial device server %1 timed out; check the address and the network.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>串口服务器 %1 不支持 RFC 2217 串口控制，请在服务器上启用它或改用 tcp:// 地址。</source>
        <translation>The serial device server %1 does not support RFC 2217 port control; enable it on the server or use a tcp:// address.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>串口服务器 %1 没有确认串口设置（波特率、8N1）。</source>
        <translation>The serial device server %1 did not confirm the line settings (baud rate, 8N1).</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>无法连接串口服务器 %1：%2</source>
        <translation>Cannot connect to the serial device server %1: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法打开串口 %1：%2</source>
        <translation>Cannot open serial port %1: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AD通道</source>
        <translation>AD channel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AD使能</source>
        <translation>AD enable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入电压</source>
        <translation>Input voltage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DA通道</source>
        <translation>DA channel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DA使能</source>
        <translation>DA enable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出电压</source>
        <translation>Output voltage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PWM通道</source>
        <translation>PWM channel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PWM使能</source>
        <translation>PWM enable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>占空比</source>
        <translation>Duty cycle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>频率</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使能</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>禁止</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>ZEL8xxK/B控制器编程系统</source>
        <translation>ZEL8xxK/B Controller Programming System</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>zelworks 运动控制编程套件</source>
        <translation>zelworks motion control programming suite</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有选择参与插补的轴！</source>
        <translation>No interpolation axis selected!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>直线插补速度不能为0！</source>
        <translation>The linear interpolation speed must not be 0!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆弧插补速度不能为0！</source>
        <translation>The circular interpolation speed must not be 0!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>点到点运动速度不能为0！</source>
        <translation>The point-to-point speed must not be 0!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>还没选择需要移动的轴！</source>
        <translation>No axis to move selected yet!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>还没有选择预定位置</source>
        <translation>No preset position selected yet</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>运动速度不能为0！</source>
        <translation>The speed must not be 0!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>匀速运动的速度不能为负数！</source>
        <translation>The constant-speed motion speed must not be negative!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置偏差修正系数必须小于等于1 ！</source>
        <translation>The position error correction factor must be at most 1!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置偏差修正系数和最大值必须大于等于0 ！</source>
        <translation>The position error correction factor and the maximum must be at least 0!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>半径必须大于0！</source>
        <translation>The radius must be greater than 0!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>跳转的行号需大于0！</source>
        <translation>The jump target line must be greater than 0!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请选择通道！</source>
        <translation>Please choose a channel!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>模拟量输入区间取值超出取值范围！</source>
        <translation>The analog input range is out of bounds!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>模拟量输出区间取值超出取值范围！</source>
        <translation>The analog output range is out of bounds!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>模拟量输出超出范围！</source>
        <translation>The analog output is out of range!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PWM占空比输出超出范围！</source>
        <translation>The PWM duty cycle is out of range!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PWM频率超出范围！</source>
        <translation>The PWM frequency is out of range!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>延时时间不能小于0！</source>
        <translation>The delay must not be less than 0!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>循环次数必须大于0！</source>
        <translation>The loop count must be greater than 0!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开始的行号需大于0！</source>
        <translation>The start line must be greater than 0!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>还没有选择调用的程序！</source>
        <translation>No program to call selected yet!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请选择子程序！</source>
        <translation>Please choose a sub-program!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>比较值的全局变量ID超出范围！</source>
        <translation>The global variable ID of the compare value is out of range!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>行号必须大于0！</source>
        <translation>The line number must be greater than 0!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请选择控制器参数！</source>
        <translation>Please choose a controller parameter!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量ID超出范围！</source>
        <translation>Global variable ID out of range!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无效的指令</source>
        <translation>Invalid instruction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令名称：%s<byte value="xd"/>
  </source>
        <translation>Instruction name: %s<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>空指令<byte value="xd"/>
</source>
        <translation>Empty instruction<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件路径：<byte value="xd"/>
%s<byte value="xd"/>
</source>
        <translation>File path:<byte value="xd"/>
%s<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>等于</source>
        <translation>equal to</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大于</source>
        <translation>greater than</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>小于</source>
        <translation>less than</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大于等于</source>
        <translation>greater than or equal to</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>小于等于</source>
        <translation>less than or equal to</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不等于</source>
        <translation>not equal to</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正方向</source>
        <translation>positive direction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>反方向</source>
        <translation>negative direction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>顺时针</source>
        <translation>clockwise</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>逆时针</source>
        <translation>counter-clockwise</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>优弧</source>
        <translation>major arc</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>劣弧</source>
        <translation>minor arc</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>常开</source>
        <translation>normally open</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>常闭</source>
        <translation>normally closed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>上升沿</source>
        <translation>rising edge</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下降沿</source>
        <translation>falling edge</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1启动</source>
        <translation>1 Start</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1停止</source>
        <translation>1 Stop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1退出</source>
        <translation>1 Exit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2启动</source>
        <translation>2 Start</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2停止</source>
        <translation>2 Stop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2退出</source>
        <translation>2 Exit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>暂停恢复</source>
        <translation>Resume</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>急停</source>
        <translation>E-stop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>急停恢复</source>
        <translation>E-stop release</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程1启动<byte value="xd"/>
</source>
        <translation>Main thread 1 start<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程1停止循环启动<byte value="xd"/>
</source>
        <translation>Main thread 1 stop cyclic start<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程1退出程序运行<byte value="xd"/>
</source>
        <translation>Main thread 1 exit program<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程2启动<byte value="xd"/>
</source>
        <translation>Main thread 2 start<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程2停止循环启动<byte value="xd"/>
</source>
        <translation>Main thread 2 stop cyclic start<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程2退出程序运行<byte value="xd"/>
</source>
        <translation>Main thread 2 exit program<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>暂停<byte value="xd"/>
</source>
        <translation>Pause<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>暂停恢复<byte value="xd"/>
</source>
        <translation>Resume<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>急停<byte value="xd"/>
</source>
        <translation>E-stop<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>急停恢复<byte value="xd"/>
</source>
        <translation>E-stop release<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%s(C%d=%d%%、</source>
        <translation>%s(C%d=%d%%, </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%s(C%d=G%d、</source>
        <translation>%s(C%d=G%d, </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%s(C%d=V、</source>
        <translation>%s(C%d=V, </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择指定的轴做直线插补，</source>
        <translation>Linear interpolation of the chosen axes,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>并在插补完成后停止。<byte value="xd"/>
</source>
        <translation> stopping when the interpolation is complete.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>到位置</source>
        <translation>to position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>长度</source>
        <translation>by length</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%s移动%s： %0.03lf<byte value="xd"/>
</source>
        <translation>%s move %s: %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>插补的轨迹速度为：%0.03lf<byte value="xd"/>
</source>
        <translation>Path speed of the interpolation: %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>插补的轨迹速度为系统设定速度： 速度%lld<byte value="xd"/>
</source>
        <oldsource>插补的轨迹速度为系统设定速度： 速度%d<byte value="xd"/>
</oldsource>
        <translation>Path speed of the interpolation is the system speed: speed %lld<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择（%s、%s）做圆弧运动，</source>
        <translation>Circular motion of (%s, %s),</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>并在终点位置停止。<byte value="xd"/>
</source>
        <translation> stopping at the end point.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>起点坐标为：%0.03lf, %0.03lf<byte value="xd"/>
</source>
        <translation>Start point: %0.03lf, %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>终点坐标为：%0.03lf, %0.03lf<byte value="xd"/>
</source>
        <translation>End point: %0.03lf, %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>弧点坐标为：%0.03lf, %0.03lf<byte value="xd"/>
</source>
        <translation>Point on the arc: %0.03lf, %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>半径为：%0.03lf, 弧面是 %s, 方向为 %s<byte value="xd"/>
</source>
        <translation>Radius: %0.03lf, arc: %s, direction: %s<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>角度为：%0.03lf, 方向为 %s<byte value="xd"/>
</source>
        <translation>Angle: %0.03lf, direction: %s<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆心坐标为：%0.03lf, %0.03lf<byte value="xd"/>
方向为 %s<byte value="xd"/>
</source>
        <translation>Centre: %0.03lf, %0.03lf<byte value="xd"/>
Direction: %s<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆弧的轨迹速度为：%0.03lf<byte value="xd"/>
</source>
        <translation>Path speed of the arc: %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆弧的轨迹速度为系统设定速度： 速度%lld<byte value="xd"/>
</source>
        <oldsource>圆弧的轨迹速度为系统设定速度： 速度%d<byte value="xd"/>
</oldsource>
        <translation>Path speed of the arc is the system speed: speed %lld<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
同时选择与圆弧运动同步的轴：<byte value="xd"/>
</source>
        <translation><byte value="xd"/>
Axes moving in step with the arc:<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%s：%0.03lf </source>
        <translation>%s: %0.03lf </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动 %s 移动长度 %0.03lf，</source>
        <translation>Start %s to move by %0.03lf,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动 %s 移动长度为ID = %d的全局变量中保存的长度，</source>
        <translation>Start %s to move by the length held in global variable ID = %d,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动 %s 移动到 %0.03lf，</source>
        <translation>Start %s to move to %0.03lf,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动 %s 移动到 ID = %d的全局变量中保存的位置，</source>
        <translation>Start %s to move to the position held in global variable ID = %d,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动 %s 移动到编号为 %lld 的预设位置，</source>
        <oldsource>启动 %s 移动到编号为 %d 的预设位置，</oldsource>
        <translation>Start %s to move to preset position no. %lld,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动 %s 移动到ID = %d的全局变量中的编号的预设位置，</source>
        <translation>Start %s to move to the preset position numbered by global variable ID = %d,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
速度为：%0.03lf<byte value="xd"/>
</source>
        <translation><byte value="xd"/>
Speed: %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
速度为系统设定速度： 速度%lld<byte value="xd"/>
</source>
        <oldsource><byte value="xd"/>
速度为系统设定速度： 速度%d<byte value="xd"/>
</oldsource>
        <translation><byte value="xd"/>
Speed is the system speed: speed %lld<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择指定的轴做定点移动，</source>
        <translation>Move the chosen axes to a preset position,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>并在移动完成后停止。<byte value="xd"/>
</source>
        <translation> stopping when the move is complete.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>参与移动的轴有：</source>
        <translation>Axes that move: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
移动到的定点位置为：</source>
        <translation><byte value="xd"/>
Preset position to move to: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ID=%d的全局变量设置的预定位置</source>
        <translation>preset position set by global variable ID=%d</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>预定位置 %lld、%s</source>
        <oldsource>预定位置 %d、%s</oldsource>
        <translation>preset position %lld, %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
移动速度为：%0.03lf<byte value="xd"/>
</source>
        <translation><byte value="xd"/>
Speed of the move: %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
移动速度为系统设定速度： 速度%lld<byte value="xd"/>
</source>
        <oldsource><byte value="xd"/>
移动速度为系统设定速度： 速度%d<byte value="xd"/>
</oldsource>
        <translation><byte value="xd"/>
Speed of the move is the system speed: speed %lld<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>停止 %s 的匀速运动</source>
        <translation>Stop the constant-speed motion of %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动 %s 往 %s 做匀速运动，</source>
        <translation>Start constant-speed motion of %s in the %s,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>其速度为系统设定速度： 速度%lld<byte value="xd"/>
</source>
        <oldsource>其速度为系统设定速度： 速度%d<byte value="xd"/>
</oldsource>
        <translation> its speed is the system speed: speed %lld<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>其速度为：%0.03lf<byte value="xd"/>
</source>
        <translation> its speed: %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>其速度为ID=%d的全局变量设定的速度。<byte value="xd"/>
</source>
        <translation> its speed set by global variable ID=%d.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置从动轴 %s 脱离电子齿轮运动<byte value="xd"/>
</source>
        <translation>Release slave axis %s from electronic gearing<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置从动轴 %s 跟随主动轴 %s 运动，<byte value="xd"/>
其速度比率由ID=%d的全局变量设定。<byte value="xd"/>
</source>
        <translation>Slave axis %s follows master axis %s,<byte value="xd"/>
its gear ratio set by global variable ID=%d.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置从动轴 %s 跟随主动轴 %s 运动，<byte value="xd"/>
其速度比率是主动轴的 %0.03lf倍<byte value="xd"/>
</source>
        <translation>Slave axis %s follows master axis %s,<byte value="xd"/>
its gear ratio is %0.03lf times the master axis<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动 %s 进行搜零。<byte value="xd"/>
</source>
        <translation>Start homing of %s.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>同时启动 </source>
        <translation>Also start </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>进行搜零。<byte value="xd"/>
</source>
        <translation> homing.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正限位输入。<byte value="xd"/>
</source>
        <translation>Positive limit input.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负限位输入。<byte value="xd"/>
</source>
        <translation>Negative limit input.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置误差超限。<byte value="xd"/>
</source>
        <translation>Position error over limit.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>加速度超限。<byte value="xd"/>
</source>
        <translation>Acceleration over limit.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>速度超限。<byte value="xd"/>
</source>
        <translation>Speed over limit.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>伺服报警。<byte value="xd"/>
</source>
        <translation>Servo alarm.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>关闭从动轴(%s) 的龙门驱动功能。</source>
        <translation>Switch off gantry drive of slave axis (%s).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置主动轴(%s) 从动轴(%s) 的龙门驱动功能。<byte value="xd"/>
位置偏差修正系数：%0.03lf<byte value="xd"/>
位置偏差最大值：%0.03lf</source>
        <translation>Gantry drive of master axis (%s) and slave axis (%s).<byte value="xd"/>
Position error correction factor: %0.03lf<byte value="xd"/>
Maximum position error: %0.03lf</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
会导致主动轴停止的从动轴错误有：<byte value="xd"/>
</source>
        <translation><byte value="xd"/>
Slave axis errors that stop the master axis:<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动 %s 往 %s 做匀速线速度运动，<byte value="xd"/>
</source>
        <translation>Start constant surface speed motion of %s in the %s,<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>其旋转部件的半径为ID=%d的全局变量设定的半径。<byte value="xd"/>
</source>
        <translation>the radius of its rotating part set by global variable ID=%d.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>其旋转部件的半径为：%0.03lf<byte value="xd"/>
</source>
        <translation>the radius of its rotating part: %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置 %s 匀速线速度信息，<byte value="xd"/>
</source>
        <translation>Constant surface speed settings of %s,<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>线速度为：%0.03lf<byte value="xd"/>
</source>
        <translation>Surface speed: %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>旋转部件半径为：%0.03lf<byte value="xd"/>
</source>
        <translation>Radius of the rotating part: %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无操作，继续执行下一条指令</source>
        <translation>No operation, go on with the next instruction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>退出程序运行</source>
        <translation>exit the program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>暂停程序</source>
        <translation>pause the program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>跳转到目标 </source>
        <translation>jump to </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>退出程序运行： </source>
        <translation>exit the program: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%lld 行执行<byte value="xd"/>
</source>
        <oldsource>%d 行执行<byte value="xd"/>
</oldsource>
        <translation>line %lld<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>在 %0.03lf 秒时间内检测输入端口 %s 的状态是否是 %s ，<byte value="xd"/>
</source>
        <translation>Check within %0.03lf s whether input port %s is %s,<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>当在规定时间内检测到输入，则 %s</source>
        <translation>if the input is seen in time, %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>当超过规定时间都没有检测到输入，则 %s</source>
        <translation>if the input is not seen in time, %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制输出端口 %s %s<byte value="xd"/>
</source>
        <translation>Set output port %s %s<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>关闭通道%d的模拟量控制功能<byte value="xd"/>
</source>
        <translation>Switch off analog control of channel %d<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开启通道%d的模拟量控制功能，</source>
        <translation>Switch on analog control of channel %d,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
保存输入值到ID=%d的全局变量中。<byte value="xd"/>
</source>
        <translation><byte value="xd"/>
store the input value in global variable ID=%d.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
当模拟量输入值在区间(%0.03lf, %0.03lf)变化时，</source>
        <translation><byte value="xd"/>
while the analog input varies in (%0.03lf, %0.03lf),</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
控制 %s 跟随模拟量在区间(%0.03lf, %0.03lf)变化。<byte value="xd"/>
</source>
        <translation><byte value="xd"/>
%s follows the analog input in (%0.03lf, %0.03lf).<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>关闭通道%d的DA输出功能。</source>
        <translation>Switch off DA output of channel %d.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开启通道%d的DA输出控制功能，</source>
        <translation>Switch on DA output of channel %d,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
输出值为%0.03lf V</source>
        <translation><byte value="xd"/>
output value %0.03lf V</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
输出值为 ID=%d的全局变量中的值。</source>
        <translation><byte value="xd"/>
output value held in global variable ID=%d.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
%s 在区间(%0.03lf, %0.03lf)变化时，<byte value="xd"/>
模拟量跟随其在区间(%0.03lf, %0.03lf)之间变化</source>
        <translation><byte value="xd"/>
while %s varies in (%0.03lf, %0.03lf),<byte value="xd"/>
the analog output follows in (%0.03lf, %0.03lf)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>关闭通道%d的PWM输出功能。</source>
        <translation>Switch off PWM output of channel %d.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开启通道%d的PWM输出<byte value="xd"/>
</source>
        <translation>Switch on PWM output of channel %d<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>占空比为 %d%%</source>
        <translation>duty cycle %d%%</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>占空比为 ID=%d的全局变量中的值。</source>
        <translation>duty cycle held in global variable ID=%d.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%s 在区间(%0.03lf, %0.03lf)变化时，<byte value="xd"/>
PWM占空比跟随其在区间(%d, %d)之间变化</source>
        <translation>while %s varies in (%0.03lf, %0.03lf),<byte value="xd"/>
the PWM duty cycle follows in (%d, %d)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
频率为 %0.03lf</source>
        <translation><byte value="xd"/>
frequency %0.03lf</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
频率为 ID=%d的全局变量中的值。</source>
        <translation><byte value="xd"/>
frequency held in global variable ID=%d.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
%s 在区间(%0.03lf, %0.03lf)变化时，<byte value="xd"/>
PWM频率跟随其在区间(%0.03lf, %0.03lf)之间变化</source>
        <translation><byte value="xd"/>
while %s varies in (%0.03lf, %0.03lf),<byte value="xd"/>
the PWM frequency follows in (%0.03lf, %0.03lf)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>关闭位置比较的轴： %s 。</source>
        <translation>Switch off position compare of axis: %s.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开启位置比较的轴： %s <byte value="xd"/>
</source>
        <translation>Switch on position compare of axis: %s <byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>该轴的位置“小于”或者 “大于等于” ID=%d的全局变量中的值 时改变输出端口的状态。</source>
        <translation>The output port changes state when the axis position is &quot;less than&quot; or &quot;greater than or equal to&quot; the value of global variable ID=%d.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>该轴的位置“小于”或者 “大于等于” %0.03lf 时改变输出端口的状态。</source>
        <translation>The output port changes state when the axis position is &quot;less than&quot; or &quot;greater than or equal to&quot; %0.03lf.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>该轴每移动  ID=%d的全局变量中的值 的距离，</source>
        <translation>Each time the axis moves the distance held in global variable ID=%d,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>该轴每移动%0.03lf 的距离，</source>
        <translation>Each time the axis moves %0.03lf,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
则对应的输出端口输出一个有效电平为 %lldus 的脉冲</source>
        <oldsource><byte value="xd"/>
则对应的输出端口输出一个有效电平为 %dus 的脉冲</oldsource>
        <translation><byte value="xd"/>
the output port gives one pulse of %lldus at its active level</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>延时等待 %0.03lf 秒时间<byte value="xd"/>
</source>
        <translation>Wait %0.03lf s<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置 %s</source>
        <translation>Set %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>由第%lld行开始，直到此循环指令，为循环体，<byte value="xd"/>
</source>
        <oldsource>由第%d行开始，直到此循环指令，为循环体，<byte value="xd"/>
</oldsource>
        <translation>From line %lld to this loop instruction is the loop body,<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>循环体执行 ID=%d 的全局变量指定的次数后，继续执行此循环指令的下一条指令。<byte value="xd"/>
</source>
        <translation>after running the loop body the number of times in global variable ID=%d, go on with the instruction after this loop.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>执行 %d 次循环体后，继续执行此循环指令的下一条指令。<byte value="xd"/>
</source>
        <translation>after running the loop body %d times, go on with the instruction after this loop.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>子程序 &quot;%s&quot;执行完毕后主程序才继续执行</source>
        <translation>The main program goes on only after sub-program &quot;%s&quot; has finished</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>当控制器中没有相同的子程序线程时，启动子程序 &quot;%s&quot; 为子线程<byte value="xd"/>
</source>
        <translation>Start sub-program &quot;%s&quot; as a sub-thread unless the controller already runs it<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不管控制器中是否有相同的子程序线程，都启动子程序 &quot;%s&quot; 为子线程<byte value="xd"/>
</source>
        <translation>Start sub-program &quot;%s&quot; as a sub-thread even if the controller already runs it<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>判断 ID = %d 的全局变量的值 %s </source>
        <translation>If the value of global variable ID = %d is %s </translation>
    </message>
    <message>
        <location line="+1"/>
        <source> ID = %d 的全局变量的值成立时，</source>
        <translation> the value of global variable ID = %d,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%0.03lf 成立时，</source>
        <translation>%0.03lf,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>跳转到第 %lld 行执行<byte value="xd"/>
</source>
        <oldsource>跳转到第 %d 行执行<byte value="xd"/>
</oldsource>
        <translation>jump to line %lld<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>调用子程序：%s<byte value="xd"/>
</source>
        <translation>Call sub-program: %s<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>在%0.03lf秒时间内等待ID = %d 的全局变量的值 %s </source>
        <translation>Wait at most %0.03lf s until the value of global variable ID = %d is %s </translation>
    </message>
    <message>
        <location line="+1"/>
        <source> ID = %d 的全局变量的值<byte value="xd"/>
</source>
        <translation> the value of global variable ID = %d<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>跳转到第 %lld 行执行指令<byte value="xd"/>
</source>
        <oldsource>跳转到第 %d 行执行指令<byte value="xd"/>
</oldsource>
        <translation>jump to line %lld<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>常量： %0.03lf<byte value="xd"/>
</source>
        <translation>constant: %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ID = %d的全局变量 加 %0.03lf所得的值<byte value="xd"/>
</source>
        <translation>global variable ID = %d plus %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ID = %d的全局变量 加 ID = %d的全局变量所得的值<byte value="xd"/>
</source>
        <translation>global variable ID = %d plus global variable ID = %d<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ID = %d的全局变量 减 ID = %d的全局变量所得的值<byte value="xd"/>
</source>
        <translation>global variable ID = %d minus global variable ID = %d<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ID = %d的全局变量 乘 ID = %d的全局变量所得的值<byte value="xd"/>
</source>
        <translation>global variable ID = %d times global variable ID = %d<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ID = %d的全局变量 乘 常量：%0.03lf所得的值<byte value="xd"/>
</source>
        <translation>global variable ID = %d times constant %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ID = %d的全局变量 除 ID = %d的全局变量所得的值<byte value="xd"/>
</source>
        <translation>global variable ID = %d divided by global variable ID = %d<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>常量：%0.03lf 除 ID = %d的全局变量所得的值<byte value="xd"/>
</source>
        <translation>constant %0.03lf divided by global variable ID = %d<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置ID = %d 的全局变量的值为 <byte value="xd"/>
</source>
        <translation>Set global variable ID = %d to <byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>当执行到此指令时，当前程序执行完毕，并等所有运动结束，<byte value="xd"/>
如果有启动匀速运动，需在结束前停止匀速运动。<byte value="xd"/>
</source>
        <translation>When this instruction is reached, the program ends once every motion has ended;<byte value="xd"/>
stop any constant-speed motion before the end.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>改变 %s 当前位置为 </source>
        <translation>Set the current position of %s to </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ID=%d的全局变量所存储的位置<byte value="xd"/>
</source>
        <translation>the position held in global variable ID=%d<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>常量：%0.03lf<byte value="xd"/>
</source>
        <translation>constant: %0.03lf<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用由ID=%d的全局变量设置的坐标系编号。<byte value="xd"/>
  </source>
        <translation>Use the coordinate system number set by global variable ID=%d.<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用坐标系编号：%lld<byte value="xd"/>
  </source>
        <oldsource>使用坐标系编号：%d<byte value="xd"/>
  </oldsource>
        <translation>Use coordinate system no. %lld<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用坐标系编号：%lld、%s<byte value="xd"/>
  </source>
        <oldsource>使用坐标系编号：%d、%s<byte value="xd"/>
  </oldsource>
        <translation>Use coordinate system no. %lld, %s<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>将 %s 的位置保存到ID = %d 的全局变量中。 <byte value="xd"/>
</source>
        <translation>Store the position of %s in global variable ID = %d. <byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%s取消刀补<byte value="xd"/>
  </source>
        <translation>%s cancel tool compensation<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置刀补的轴：%s<byte value="xd"/>
  </source>
        <translation>Tool compensation axes: %s<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>由ID = %d 的全局变量设置刀补编号<byte value="xd"/>
  </source>
        <translation>Tool compensation number set by global variable ID = %d<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>刀补编号：%lld<byte value="xd"/>
  </source>
        <oldsource>刀补编号：%d<byte value="xd"/>
  </oldsource>
        <translation>Tool compensation no.: %lld<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+9"/>
        <source>设置控制器 %s 的参数 %s 的值为 %d。<byte value="xd"/>
</source>
        <translation>Set controller parameter of %s: %s = %d.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置定时器 %d 在 %d 毫秒之后调用程序：%s</source>
        <translation>Timer %d: after %d ms call program %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%c轴</source>
        <translation>%c axis</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序名称：</source>
        <translation>Program name:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>行号：%d<byte value="xd"/>
</source>
        <translation>Line: %d<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>备注：<byte value="xd"/>
</source>
        <translation>Comment:<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>没有选择调用的程序</source>
        <translation>no program is chosen to call</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>调用的程序“%s”不存在</source>
        <translation>the called program &quot;%s&quot; does not exist</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>警告：</source>
        <translation>Warning: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>空指令</source>
        <translation>Empty instruction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>直线插补</source>
        <translation>Linear interpolation</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆弧插补</source>
        <translation>Circular interpolation</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>点到点运动</source>
        <translation>Point-to-point move</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>定点移动</source>
        <translation>Move to preset position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>搜寻零点</source>
        <translation>Homing</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>匀速运动</source>
        <translation>Constant-speed motion</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>匀速线速度运动</source>
        <translation>Constant surface speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>停止匀速运动</source>
        <translation>Stop constant-speed motion</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置匀速线速度</source>
        <translation>Set surface speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电子齿轮</source>
        <translation>Electronic gear</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开关量输入</source>
        <translation>Digital input</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开关量输出</source>
        <translation>Digital output</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>模拟量输入</source>
        <translation>Analog input</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>模拟量输出</source>
        <translation>Analog output</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PWM输出</source>
        <translation>PWM output</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置比较输出</source>
        <translation>Position compare output</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>更改位置</source>
        <translation>Change position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置坐标系</source>
        <translation>Set coordinate system</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置保存</source>
        <translation>Save position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>刀具长度补偿</source>
        <translation>Tool length compensation</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>从机控制</source>
        <translation>Slave control</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>从机状态</source>
        <translation>Slave state</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序调用</source>
        <translation>Call program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>延时</source>
        <translation>Delay</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>运行状态控制</source>
        <translation>Run state control</translation>
    </message>
    <message>
        <location line="-35"/>
        <source>循环</source>
        <translation>Loop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>条件判断</source>
        <translation>Condition</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>等待变量</source>
        <translation>Wait for variable</translation>
    </message>
    <message>
        <location line="-37"/>
        <source>跳转</source>
        <translation>Jump</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>变量设置</source>
        <translation>Set variable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>参数设置</source>
        <translation>Set parameter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>龙门驱动</source>
        <translation>Gantry drive</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>定时器</source>
        <translation>Timer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序结束</source>
        <translation>End of program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>数值不能多于14个字符！</source>
        <translation>The value must not be longer than 14 characters!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>数值超出范围！</source>
        <translation>The value is out of range!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>第%zu行：不是程序文本（第一行应为 zelworks-program 1）%s</source>
        <translation>Line %zu: not a program text (the first line must be zelworks-program 1)%s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>第%zu行：未知的名称：%s</source>
        <translation>Line %zu: unknown name: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>第%zu行：数值超出范围：%s</source>
        <translation>Line %zu: value out of range: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>第%zu行：无法识别：%s</source>
        <translation>Line %zu: not understood: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>第%zu行：程序行数超出上限%s</source>
        <translation>Line %zu: too many program lines%s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法打开文件</source>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>打开失败，文件版本不正确！</source>
        <translation>Cannot open: wrong file version!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>打开失败，文件已损坏！</source>
        <translation>Cannot open: the file is damaged!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请先在【设备】界面中选择控制器型号！</source>
        <translation>Please choose the controller model on the [Device] page first!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>原文件对应的控制器型号不能兼容当前设置的控制器型号！  保存失败！</source>
        <translation>The controller model of the original file does not match the controller model now set!  Not saved!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>密码设置成功！</source>
        <translation>Password set!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>密码错误， 请重新输入旧密码！</source>
        <translation>Wrong password, please enter the old password again!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>密码太长，请重新设置！</source>
        <translation>The password is too long, please set it again!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2次设置的密码不同，请重新设置！</source>
        <translation>The two passwords differ, please set it again!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>轴</source>
        <translation>axis</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>;如果修改后导致程序出错，请删除此文件，软件会自动生成</source>
        <translation>;If a change here makes the program fail, delete this file and the software makes it again</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>;文件删除后，将使用默认设置</source>
        <translation>;Once this file is deleted, the defaults are used</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>;这是厂家设置的保存文件，请不要随意修改</source>
        <translation>;Factory settings file, do not edit by hand</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>;这是系统设置的保存文件，请不要随意修改</source>
        <translation>;System settings file, do not edit by hand</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>;这是全局变量初始化的保存文件，请不要随意修改</source>
        <translation>;Global variable initial values file, do not edit by hand</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>;这是编译信息的保存文件，请不要随意修改</source>
        <translation>;Build information file, do not edit by hand</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>;这是重要文件，请不要随意修改，否则将导致程序出错</source>
        <translation>;Important file, do not edit by hand or the program will fail</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>;这是重要文件，请不要随意修改或删除，否则会导致程序出错</source>
        <translation>;Important file, do not edit or delete by hand or the program will fail</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置文件有误：</source>
        <translation>Settings file has errors: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>（</source>
        <translation> (</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>）</source>
        <translation>)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>，不会保存覆盖此文件</source>
        <translation>; this file will not be overwritten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法读取</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>超过 </source>
        <translation>larger than </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>第</source>
        <translation>line </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>行损坏</source>
        <translation> is damaged</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请先选择需要改名的指令！</source>
        <translation>Please choose the instruction to rename first!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请先选择需要改名的端口！</source>
        <translation>Please choose the port to rename first!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>多于%d个字符！</source>
        <translation>More than %d characters!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>此指令名称已存在！</source>
        <translation>This instruction name already exists!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入的别名超过%d个字符！</source>
        <translation>The alias is longer than %d characters!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> 超出 </source>
        <translation> out of </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>，改用 </source>
        <translation>, using </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法打开程序文件:&quot;%s&quot;</source>
        <translation>Cannot open program file: &quot;%s&quot;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;的第%d行指令调用的程序&quot;%s&quot;无法打开。</source>
        <translation>Program file &quot;%s&quot;, line %d: the called program &quot;%s&quot; cannot be opened.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;版本不正确。</source>
        <translation>Program file &quot;%s&quot; has the wrong version.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;的第%d行指令调用的程序&quot;%s&quot;版本不匹配，请重新编辑&quot;%s&quot;程序。</source>
        <translation>Program file &quot;%s&quot;, line %d: the called program &quot;%s&quot; has a different version; please edit program &quot;%s&quot; again.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;所控制的轴数多于当前系统的轴数。</source>
        <translation>Program file &quot;%s&quot; controls more axes than the system has.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;的第%d行指令调用的程序&quot;%s&quot;所控制的轴数多于当前系统的轴数。</source>
        <translation>Program file &quot;%s&quot;, line %d: the called program &quot;%s&quot; controls more axes than the system has.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot; 中有直线插补或圆弧插补指令。</source>
        <translation>Program file &quot;%s&quot; holds linear or circular interpolation instructions.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;的第%d行指令调用的并行程序&quot;%s&quot; 中有直线插补或圆弧插补指令。</source>
        <translation>Program file &quot;%s&quot;, line %d: the parallel program &quot;%s&quot; it calls holds linear or circular interpolation instructions.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot; 中第%d行循环指令的开始行大于等于此循环指令所在行。</source>
        <translation>In program file &quot;%s&quot; the loop instruction of line %d starts at or after its own line.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;的第%d行指令调用的程序&quot;%s&quot; 中第%d行循环指令的开始行大于等于此循环指令所在行。</source>
        <translation>Program file &quot;%s&quot;, line %d: in the called program &quot;%s&quot; the loop instruction of line %d starts at or after its own line.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在编译程序： &quot;%s&quot; </source>
        <translation>Compiling program: &quot;%s&quot; </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;的第%d行指令需要的文件无法打开。</source>
        <translation>Program file &quot;%s&quot;, line %d: the file the instruction needs cannot be opened.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;的第%d行指令需要的文DLL文件不符。</source>
        <translation>Program file &quot;%s&quot;, line %d: the library the instruction needs does not match.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;的第%d行指令需要的文件解析错误。</source>
        <translation>Program file &quot;%s&quot;, line %d: the file the instruction needs cannot be parsed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;的第%d行指令中有不支持的行为。</source>
        <translation>Program file &quot;%s&quot;, line %d: the instruction asks for something not supported.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;的第%d行指令中找不到对应的文件。</source>
        <translation>Program file &quot;%s&quot;, line %d: the file for the instruction cannot be found.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生成临时文件文件：&quot;%s&quot;。</source>
        <translation>Writing temporary file: &quot;%s&quot;.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有文件可生成</source>
        <translation>Nothing to build</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编译生成的文件总大小超过3M， 保存失败。</source>
        <translation>The built files exceed 3 MB in total; not saved.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生成的文件保存失败。</source>
        <translation>The built file could not be saved.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序：&quot;%s&quot; 适用的设备型号与目标设备型号%s不符！</source>
        <translation>Program &quot;%s&quot; is for another controller model than the target model %s!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主程序1与主程序2中有程序控制相同的轴。</source>
        <translation>Programs of main thread 1 and main thread 2 control the same axis.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主程序1或主程序2中有程序控制的轴数大于控制器的轴数。</source>
        <translation>A program of main thread 1 or 2 controls more axes than the controller has.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>厂家设置中不同的轴设置有相同的控制器轴号。</source>
        <translation>Different axes of the factory settings have the same controller axis number.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>警告：选择“控制目标变化”的模拟量输入指令使用过多。</source>
        <translation>Warning: too many analog input instructions with &quot;control a target&quot;.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;的行数超过65536行。</source>
        <translation>Program file &quot;%s&quot; has more than 65536 lines.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;编译生成的代码超过3M。</source>
        <translation>The code built from program file &quot;%s&quot; exceeds 3 MB.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;的第%d行指令数据错误。</source>
        <translation>Program file &quot;%s&quot;, line %d: the instruction data is wrong.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序和变量初始值太多，程序表超出范围。</source>
        <translation>Too many programs and variable initial values: the program table is out of range.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>生成成功！</source>
        <translation>Build succeeded!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生成失败！</source>
        <translation>Build failed!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生成的文件名为：%s%s</source>
        <translation>Built file name: %s%s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件存放路径：%s%s</source>
        <translation>Saved in: %s%s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生成时间：%s</source>
        <translation>Built at: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>找不到文件，下载失败。</source>
        <translation>File not found, download failed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件版本不对，下载失败。</source>
        <translation>Wrong file version, download failed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有程序数据，下载失败。</source>
        <translation>No program data, download failed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序与硬件版本不匹配，下载失败。</source>
        <translation>The program does not match the hardware version, download failed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载失败。</source>
        <translation>Download failed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开始下载，请稍后...</source>
        <translation>Download starting, please wait...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>找不到参数配置文件，下载失败。</source>
        <translation>Parameter file not found, download failed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在下载参数配置...</source>
        <translation>Downloading parameters...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载失败！原因：</source>
        <translation>Download failed! Reason: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>找不到系统配置文件，下载失败。</source>
        <translation>System file not found, download failed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>参数配置下载完成。</source>
        <translation>Parameters downloaded.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在下载系统配置...</source>
        <translation>Downloading system settings...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>系统配置下载完成。</source>
        <translation>System settings downloaded.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在下载程序...</source>
        <translation>Downloading programs...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>配置下载完成！</source>
        <translation>Settings downloaded!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序下载完成！</source>
        <translation>Programs downloaded!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载完成！ 可进入监控界面启动程序。</source>
        <translation>Download complete! Start the program from the monitor page.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件与目标设备型号不符。</source>
        <translation>The file does not match the target controller model.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>中断程序&quot;%s&quot;中不能有插补指令</source>
        <translation>Interrupt program &quot;%s&quot; must not hold interpolation instructions</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>上电启动的程序&quot;%s&quot;中不能有插补指令</source>
        <translation>Power-on program &quot;%s&quot; must not hold interpolation instructions</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>急停程序&quot;%s&quot;中不能有插补指令</source>
        <translation>E-stop program &quot;%s&quot; must not hold interpolation instructions</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>复位程序&quot;%s&quot;中不能有插补指令</source>
        <translation>Reset program &quot;%s&quot; must not hold interpolation instructions</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生成失败！ 请先输入目标文件名。</source>
        <translation>Build failed! Please enter the target file name first.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>有用于不同型号的程序文件被选择。</source>
        <translation>Programs for different models are chosen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生成失败！ 请先选择程序。</source>
        <translation>Build failed! Please choose programs first.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程1和主线程2不能选择相同的程序。</source>
        <translation>Main thread 1 and main thread 2 cannot run the same program.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件已经存在，是否覆盖？</source>
        <translation>The file already exists. Overwrite it?</translation>
    </message>
    <message>
        <location line="+82"/>
        <source>无法连接设备！请检查：<byte value="xd"/>
						1、串口、波特率和设备ID是否选择正确。<byte value="xd"/>
						2、控制器是否与电脑连接。<byte value="xd"/>
						3、上述都没问题，将控制器重新上电后再试一次。</source>
        <translation>Cannot connect to the device! Please check:<byte value="xd"/>
						1. the serial port, baud rate and device ID are right;<byte value="xd"/>
						2. the controller is connected to the computer;<byte value="xd"/>
						3. if all of that is right, power the controller off and on and try again.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法连接设备，打开串口失败！原因：<byte value="xd"/>
<byte value="xd"/>
  %s</source>
        <translation>Cannot connect to the device: the serial port did not open! Reason:<byte value="xd"/>
<byte value="xd"/>
  %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>获取串口属性</source>
        <translation>read serial port settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置串口属性</source>
        <translation>set serial port settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>指令执行失败！<byte value="xd"/>
</source>
        <translation>Command failed!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>校验错误！<byte value="xd"/>
</source>
        <translation>Checksum error!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>错误的指令！<byte value="xd"/>
</source>
        <translation>Wrong command!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>还有主程序在运行！<byte value="xd"/>
</source>
        <translation>A main program is still running!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有程序运行！<byte value="xd"/>
</source>
        <translation>No program is running!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有程序可运行！<byte value="xd"/>
</source>
        <translation>No program to run!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>通信超时！<byte value="xd"/>
</source>
        <translation>Communication time-out!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>密码错误！<byte value="xd"/>
</source>
        <translation>Wrong password!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>调试正在执行中...<byte value="xd"/>
</source>
        <translation>Debugging in progress...<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备已断开连接！<byte value="xd"/>
</source>
        <translation>The device is disconnected!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令执行成功！<byte value="xd"/>
</source>
        <translation>Command done!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>警告:  </source>
        <translation>Warning:  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source> 失败! 

其原因是: 
</source>
        <translation> failed! 

Reason: 
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>执行第%d条指令！</source>
        <translation>Running command %d!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>第%d条指令语法错误！</source>
        <translation>Syntax error in command %d!</translation>
    </message>
    <message>
        <location line="-16"/>
        <source>指令发送失败！</source>
        <translation>The command could not be sent!</translation>
    </message>
    <message>
        <location line="-236"/>
        <source>输入检测</source>
        <translation>input check</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入超时</source>
        <translation>input time-out</translation>
    </message>
    <message>
        <location line="+111"/>
        <source>程序文件&quot;%s&quot;%s。</source>
        <translation>Program file &quot;%s&quot;: %s.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件&quot;%s&quot;的第%d行%s的值%s超出范围，应在 %s 之间。</source>
        <translation>Program file &quot;%s&quot;, line %d: %s value %s is out of range; it must be between %s.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量%s的初始值%s超出范围，%s。</source>
        <translation>Global variable %s: initial value %s is out of range:%s</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>参数值</source>
        <translation>Parameter value</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>目标位置</source>
        <translation>Target position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>直线插补速度</source>
        <translation>Linear interpolation speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>起点X</source>
        <translation>Start point X</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>起点Y</source>
        <translation>Start point Y</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>终点X</source>
        <translation>End point X</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>终点Y</source>
        <translation>End point Y</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆心X</source>
        <translation>Centre X</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆心Y</source>
        <translation>Centre Y</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆弧上的点X</source>
        <translation>Point on the arc X</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆弧上的点Y</source>
        <translation>Point on the arc Y</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆弧半径</source>
        <translation>Arc radius</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆弧角度</source>
        <translation>Arc angle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>度</source>
        <translation>degrees</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>同步轴目标位置</source>
        <translation>Synchronous axis target position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆弧插补速度</source>
        <translation>Circular interpolation speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>运动距离</source>
        <translation>Move distance</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>点到点运动速度</source>
        <translation>Point-to-point speed</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>运动速度</source>
        <translation>Move speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>匀速运动的速度</source>
        <translation>Constant speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>倍率</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>半径</source>
        <translation>Radius</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>线速度</source>
        <translation>Line speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>检测时间</source>
        <translation>Detection time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入区间下限</source>
        <translation>Input range low end</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入区间上限</source>
        <translation>Input range high end</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出区间下限</source>
        <translation>Output range low end</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出区间上限</source>
        <translation>Output range high end</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>占空比区间下限</source>
        <translation>Duty range low end</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>占空比区间上限</source>
        <translation>Duty range high end</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>频率区间下限</source>
        <translation>Frequency range low end</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>频率区间上限</source>
        <translation>Frequency range high end</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>延时时间</source>
        <translation>Delay time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>状态值</source>
        <translation>State value</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>循环次数</source>
        <translation>Loop count</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>比较值</source>
        <translation>Compared value</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>常量</source>
        <translation>Constant</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>超时时间</source>
        <translation>Time-out</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>定时时间</source>
        <translation>Timer time</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>写入值</source>
        <translation>Value written</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>控制目标区间下限</source>
        <translation>Control target range low end</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制目标区间上限</source>
        <translation>Control target range high end</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>设备号</source>
        <translation>Device number</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>增加成功!</source>
        <translation>Added!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>找不到函数库!</source>
        <translation>Library not found!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>已经有相同的函数指令或函数库!</source>
        <translation>The same instruction or library is already there!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>函数库不符合要求!</source>
        <translation>The library does not meet the requirements!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>函数库名称太长!</source>
        <translation>The library name is too long!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>zelworks更新程序</source>
        <translation>zelworks updater</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>找不到主程序！请确定更新程序的位置是否正确<byte value="xd"/>
</source>
        <translation>The main program is not found! Check that the updater is in the right place<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在检查更新，请稍后 ...<byte value="xd"/>
</source>
        <translation>Checking for updates, please wait ...<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>您的程序已经是最新版本了！<byte value="xd"/>
</source>
        <translation>Your program is up to date!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序有新版本了，新版本为：<byte value="xd"/>
%d.%d.%d.%d<byte value="xd"/>
</source>
        <translation>A new version is available:<byte value="xd"/>
%d.%d.%d.%d<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>更新内容为：<byte value="xd"/>
</source>
        <translation>What is new:<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有适合您的更新版本！<byte value="xd"/>
</source>
        <translation>No update fits your installation!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在下载文件...<byte value="xd"/>
</source>
        <translation>Downloading the file...<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件下载失败！<byte value="xd"/>
</source>
        <translation>The file download failed!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件下载完成，正在更新...<byte value="xd"/>
</source>
        <translation>File downloaded, updating...<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>更新完成！<byte value="xd"/>
</source>
        <translation>Update complete!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法打开下载的文件！<byte value="xd"/>
</source>
        <translation>Cannot open the downloaded file!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载的文件校验错误！<byte value="xd"/>
</source>
        <translation>The downloaded file has a checksum error!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载的文件格式错误！<byte value="xd"/>
</source>
        <translation>The downloaded file has a wrong format!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法更新文件，请检查程序是否正在运行！<byte value="xd"/>
</source>
        <translation>Cannot update the files; check whether the program is running!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>更新失败！<byte value="xd"/>
</source>
        <translation>Update failed!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在更新，请先停止更新后再关闭!</source>
        <translation>Updating; stop the update before closing!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%d.%d.%d.%d 版</source>
        <translation>Version %d.%d.%d.%d</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>有新版本了</source>
        <translation>New version available</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法启动更新程序！</source>
        <translation>Cannot start the updater!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>控制器型号：</source>
        <translation>Controller model:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>最大可控轴数：</source>
        <translation>Max. axes:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开关量输入端口数：</source>
        <translation>Digital inputs:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开关量输出端口数：</source>
        <translation>Digital outputs:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>模拟量输入通道数：</source>
        <translation>Analog input channels:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>模拟量输出通道数：</source>
        <translation>Analog output channels:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PWM通道数：</source>
        <translation>PWM channels:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制器版本：</source>
        <translation>Controller version:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>更新日期：</source>
        <translation>Firmware date:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备已断开。</source>
        <translation>Device disconnected.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在下载...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请先选择下载的程序文件。</source>
        <translation>Please choose the package to download first.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载密码 长度不正确。</source>
        <translation>The download password has the wrong length.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>软件与硬件版本不匹配！</source>
        <translation>Software and hardware versions do not match!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请先选择测试的zelExe文件。</source>
        <translation>Please choose the zelExe file to test first.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：如果控制器中已下载有zelExe程序，则下载的程序会被清除！</source>
        <translation>Note: a zelExe program already downloaded into the controller will be erased!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载已取消。</source>
        <translation>Download cancelled.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>参数配置</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>系统配置</source>
        <translation>System settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序</source>
        <translation>Programs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>原有的</source>
        <translation>old</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新的</source>
        <translation>new</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不确定（结束命令未得到回复）</source>
        <translation>unknown (the finish command got no reply)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制器中：</source>
        <translation>In the controller: </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>文件不是zelExe程序文件或已损坏：</source>
        <translation>The file is no zelExe program file or is damaged: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法读取文件：</source>
        <translation>Cannot read the file: </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>等待</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载中</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>成功</source>
        <translation>Done</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>型号不符</source>
        <translation>Wrong model</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>文件丢失或出错，无法启动程序！<byte value="xd"/>
</source>
        <translation>Files are missing or damaged; the program cannot start!<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>    需要相邻的2个轴作为主从轴，且从动轴需小于主动轴的轴号！<byte value="xd"/>
    注意：轴号不是轴名称，轴名称对应的轴号在厂家设置中设置。</source>
        <translation>    Master and slave must be two neighbouring axes, the slave axis number below the master&apos;s!<byte value="xd"/>
    Note: the axis number is not the axis name; the axis number of each name is set in the factory settings.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编程</source>
        <translation>Programming</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>行号</source>
        <translation>Line</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令</source>
        <translation>Instruction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编辑指令</source>
        <translation>Edit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新建指令</source>
        <translation>New</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>插入新行</source>
        <translation>Insert line</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>删除指令</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>上一页</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下一页</source>
        <translation>Next page</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>跳到指定页</source>
        <translation>Go to page</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>《</source>
        <translation>«</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>》</source>
        <translation>»</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>/%d页</source>
        <translation>/%d pages</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制器型号：%s  当前程序名：%s</source>
        <translation>Controller model: %s  Program: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>增加 %s 指令</source>
        <translation>Add %s instruction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择的行无指令可编辑</source>
        <translation>The chosen line has no instruction to edit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不能在第%d行增加新指令！</source>
        <translation>Cannot add a new instruction at line %d!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否替换第%d行的指令？</source>
        <translation>Replace the instruction of line %d?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否删除第%d行指令？</source>
        <translation>Delete the instruction of line %d?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>此指令没有对应的函数库，请重新在系统设置中增加此指令！</source>
        <translation>This instruction has no library; add it again in the system settings!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>此指令的函数库错误！</source>
        <translation>The library of this instruction is wrong!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>初始化指令失败！</source>
        <translation>The instruction could not be set up!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有找到“%s”！</source>
        <translation>&quot;%s&quot; not found!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>“%1”指令的编辑对话框尚未提供，暂时无法编辑此指令。</source>
        <translation>The edit dialog of instruction &quot;%1&quot; is not available yet; this instruction cannot be edited for now.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>我的电脑</source>
        <translation>My computer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>系统中的程序文件：</source>
        <translation>Program files in the system:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电脑目录：</source>
        <translation>Computer folders:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>删除系统中的文件</source>
        <translation>Delete from the system</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>复制到系统中《—</source>
        <translation>Copy into the system &lt;—</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>复制到选择的文件夹中 —》</source>
        <translation>Copy to the chosen folder —&gt;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新建文件夹</source>
        <translation>New folder</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新建文件夹%d</source>
        <translation>New folder %d</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>是否确定将选择的程序文件复制到系统中？</source>
        <translation>Copy the chosen program files into the system?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有选择目录，无法复制！</source>
        <translation>No folder chosen; cannot copy!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件夹名称不能包含“/”或“\”，也不能是“.”或“..”！</source>
        <translation>A folder name must not contain &quot;/&quot; or &quot;\&quot; and must not be &quot;.&quot; or &quot;..&quot;!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编辑的程序还没保存！<byte value="xd"/>
<byte value="xd"/>
是否放弃修改？</source>
        <translation>The edited program is not saved!<byte value="xd"/>
<byte value="xd"/>
Discard the changes?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序保存失败！</source>
        <translation>The program could not be saved!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>保存成功！<byte value="xd"/>
是否打开此文本文件？</source>
        <translation>Saved!<byte value="xd"/>
Open this text file?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文本文件保存失败！</source>
        <translation>The text file could not be saved!</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>正在调试中...</source>
        <translation>Debugging...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>打开失败！程序中所控制的轴数多于当前系统的轴数！</source>
        <translation>Cannot open: the program controls more axes than the system has!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择的程序与目标设备型号不符.</source>
        <translation>The chosen program does not match the target controller model.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在启动调试中...</source>
        <translation>Starting debugging...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请先选择程序！</source>
        <translation>Please choose a program first!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载密码长度不正确。</source>
        <translation>The download password has the wrong length.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在准备调试环境...</source>
        <translation>Preparing the debug environment...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>调试环境准备完成，可以开始调试！</source>
        <translation>Debug environment ready; debugging can start!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在退出调试环境...</source>
        <translation>Leaving the debug environment...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请先启动调试！</source>
        <translation>Please start debugging first!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>已退出调试环境！</source>
        <translation>Debug environment left!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令执行完毕！</source>
        <translation>Instruction done!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>指令开始执行</source>
        <translation>Instruction started</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>进给倍率应在%0.1f到%0.1f之间。</source>
        <translation>The feed-rate override must be between %0.1f and %0.1f.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动调试</source>
        <translation>Start debugging</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>退出调试</source>
        <translation>Stop debugging</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>临时坐标系</source>
        <translation>Temporary coordinate system</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无效的全局变量ID！</source>
        <translation>Invalid global variable ID!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：当有程序在运行时，请谨慎设置，否则有可能导致正在运行的程序出错。</source>
        <translation>Note: take care while a program is running, or the running program may fail.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>连接的控制器没有模拟量功能！</source>
        <translation>The connected controller has no analog functions!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：当前连接的控制器没有模拟量功能。</source>
        <translation>Note: the connected controller has no analog functions.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序下载</source>
        <translation>Program download</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备已断开！</source>
        <translation>Device disconnected!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备无法连接！</source>
        <translation>Cannot connect to the device!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件与目标设备型号不符，下载失败。</source>
        <translation>The file does not match the target controller model, download failed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载失败(1)！</source>
        <translation>Download failed (1)!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载失败(2)！</source>
        <translation>Download failed (2)!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>多台下载</source>
        <translation>Multi-download</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请勾选要下载的串口。</source>
        <translation>Please tick the serial ports to download to.</translation>
    </message>
    <message>
        <location line="+570"/>
        <source>组</source>
        <translation>Group</translation>
    </message>
    <message>
        <location line="-628"/>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <location line="-617"/>
        <source>输入/输出错误（设备已断开或被拔出）</source>
        <translation>input/output error (the device was disconnected or unplugged)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备不存在或已断开</source>
        <translation>no such device, or it was disconnected</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备不存在</source>
        <translation>no such device</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>找不到设备</source>
        <translation>device not found</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有访问权限</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>操作不被允许</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备正被其他程序使用</source>
        <translation>the device is in use by another program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备暂时不可用，请稍后再试</source>
        <translation>the device is not available at the moment; please try again later</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>操作超时</source>
        <translation>the operation timed out</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>串口不支持此设置</source>
        <translation>the serial port does not support this setting</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不是串口设备</source>
        <translation>not a serial device</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>连接已断开</source>
        <translation>the connection was broken</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>连接被拒绝</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>连接被对方断开</source>
        <translation>the connection was closed by the other side</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法到达设备服务器</source>
        <translation>the device server cannot be reached</translation>
    </message>
    <message>
        <location line="+358"/>
        <source>警告：程序文件&quot;%s&quot;%s。</source>
        <translation>Warning: program file &quot;%s&quot; %s.</translation>
    </message>
    <message>
        <location line="+167"/>
        <source>没有设置更新服务器的地址，无法检查更新。<byte value="xd"/>
</source>
        <translation>No update server address is set; updates cannot be checked.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法连接更新服务器，请检查网络后再试。<byte value="xd"/>
</source>
        <translation>Cannot connect to the update server. Please check the network and try again.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>更新服务器在%d秒内没有回答，请稍后再试。<byte value="xd"/>
</source>
        <translation>The update server did not answer within %d seconds. Please try again later.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>更新服务器回答错误（HTTP %d），请稍后再试。<byte value="xd"/>
</source>
        <translation>The update server answered with an error (HTTP %d). Please try again later.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>更新服务器的回答无法识别，请稍后再试。<byte value="xd"/>
</source>
        <translation>The update server&apos;s answer was not understood. Please try again later.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法下载新版本的说明，请稍后再试。<byte value="xd"/>
</source>
        <translation>Cannot download the notes of the new version. Please try again later.<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>检查更新</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>第%zu行：圆弧的起点（%.3f, %.3f）不是上一段运动的终点（%.3f, %.3f）</source>
        <translation>line %zu: the arc starts at (%.3f, %.3f), not where the previous move ended (%.3f, %.3f)</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>行</source>
        <translation>行</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>程序%s正在编辑中，修改还没有保存。
覆盖前是否先将它另存为其他名称？选“否”将放弃修改。</source>
        <translation>Program %s is open in the editor with unsaved changes.
Save it under another name before it is replaced? &quot;No&quot; drops the changes.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序%s没有被覆盖。</source>
        <translation>Program %s was not replaced.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序%s已关闭，将被复制的文件覆盖。</source>
        <translation>Program %s was closed and is replaced by the copied file.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>程序已保存。检查发现以下问题：
%s</source>
        <translation>The program was saved. The check found:
%s</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>已达最大设置数量，无法再增加！</source>
        <translation>The maximum number is reached; no more can be added!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入端口或者输出端口没有选择！</source>
        <translation>No input port or output port chosen!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>组%d中的输入端口没有选择<byte value="xd"/>
</source>
        <translation>No input port chosen in group %d<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> 组%d中的输出端口没有选择</source>
        <translation> No output port chosen in group %d</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> 组%d中还的输出端口没有选择</source>
        <translation> No output port chosen yet in group %d</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>接通</source>
        <translation>on</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>断开</source>
        <translation>off</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入锁定：输入端处于设定的状态时，输出端保持在设定的状态，其他任何操作都不能改变它。一个输出端同时被锁定和触发时，锁定优先。</source>
        <translation>Input interlock: while the input is in the set state, the output holds its set state and nothing else can change it. An output that is both interlocked and triggered stays interlocked.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入触发：输入端变为设定的状态时，输出端被设置一次为设定的状态。一个输出端同时被锁定和触发时，锁定优先。</source>
        <translation>Input trigger: when the input changes to the set state, the output is set once to its set state. An output that is both interlocked and triggered stays interlocked.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>最多只能增加24组</source>
        <translation>At most 24 groups can be added</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请先选择一个组来向其增加输出端口</source>
        <translation>Please choose a group to add output ports to first</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请先选择一个组来删除其中的输出端口！</source>
        <translation>Please choose a group to delete output ports from first!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>同一个输出端口只能设置在1组互锁中。<byte value="xd"/>
<byte value="xd"/>
%s 分别在%d个组中有设置！</source>
        <translation>An output port can be in only one interlock group.<byte value="xd"/>
<byte value="xd"/>
%s is set in %d groups!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>同一个输出端口只能设置在1组同步中。<byte value="xd"/>
<byte value="xd"/>
%s 分别在%d个组中有设置！</source>
        <translation>An output port can be in only one synchronous group.<byte value="xd"/>
<byte value="xd"/>
%s is set in %d groups!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>同一个输出端口只能设置在“互锁”和“同动”的一个关系中。<byte value="xd"/>
<byte value="xd"/>
组%d的 %s 在同动关系的组%d中已设置！</source>
        <translation>An output port can be in only one of &quot;interlock&quot; and &quot;move together&quot;.<byte value="xd"/>
<byte value="xd"/>
In group %d, %s is already set in move-together group %d!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>同一个输出端口只能设置在“互锁”和“同动”的一个关系中。<byte value="xd"/>
<byte value="xd"/>
组%d的 %s 在互锁关系的组%d中已设置！</source>
        <translation>An output port can be in only one of &quot;interlock&quot; and &quot;move together&quot;.<byte value="xd"/>
<byte value="xd"/>
In group %d, %s is already set in interlock group %d!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出互锁：一组中任何时候只有一个输出端接通，接通其中一个时其他的都断开；下载、重载或上电后接通每组的第一个输出端。输出端被输入锁定的组不能改变状态。</source>
        <translation>Output interlock: only one output of a group is on at any time; switching one on switches the others off. After download, reload or power-on the first output of each group is on. Groups whose outputs are held by an input interlock do not change.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出同动：一组中的所有输出端一起接通或断开。输出端被输入锁定的组不能改变状态。</source>
        <translation>Outputs move together: all outputs of a group switch on or off together. Groups whose outputs are held by an input interlock do not change.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新密码和确认密码为空时，表示清除密码。密码最多8个字符。</source>
        <translation>An empty new password and confirmation clear the password. At most 8 characters.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新密码和确认密码为空，则清除密码。密码最多8个字符。</source>
        <translation>An empty new password and confirmation clear the password. At most 8 characters.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>将编辑好的程序下载到控制器中时需要输入此密码。<byte value="xd"/>
新密码和确认密码为空时，表示清除密码。<byte value="xd"/>
密码长度为8个字符。</source>
        <translation>This password is asked for when an edited program is downloaded into the controller.<byte value="xd"/>
An empty new password and confirmation clear the password.<byte value="xd"/>
The password has 8 characters.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备没有连接！</source>
        <translation>The device is not connected!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载密码错误！</source>
        <translation>Wrong download password!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新密码长度错误！</source>
        <translation>The new password has the wrong length!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2次输入的新密码不相同！</source>
        <translation>The two new passwords differ!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置成功！</source>
        <translation>Set!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>密码设置失败！</source>
        <translation>The password could not be set!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有任何选择！</source>
        <translation>Nothing chosen!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>名称不能多于%d个字符！</source>
        <translation>The name must not be longer than %d characters!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有此文件！</source>
        <translation>No such file!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否覆盖当前选择的文件！</source>
        <translation>Overwrite the chosen file?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件名不能含有“/”“\”或控制字符，也不能是“.”或“..”！</source>
        <translation>A file name must not contain &quot;/&quot;, &quot;\&quot; or control characters and must not be &quot;.&quot; or &quot;..&quot;!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择错误！</source>
        <translation>Wrong choice!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请先输入全局变量ID！</source>
        <translation>Please enter the global variable ID first!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量初始值保存失败！</source>
        <translation>The initial values of the global variables could not be saved!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件</source>
        <translation>Program files</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文本文件(*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>zelExe文件</source>
        <translation>zelExe files</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>轴名称</source>
        <translation>Axis name</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正限位</source>
        <translation>Positive limit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负限位</source>
        <translation>Negative limit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>伺服报警</source>
        <translation>Servo alarm</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>当前坐标系:</source>
        <translation>Coordinates:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>重载</source>
        <translation>Reload</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>清零计数</source>
        <translation>Clear counters</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>加工计件</source>
        <translation>Parts count</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>单件计时</source>
        <translation>Cycle time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>加工计时</source>
        <translation>Machining time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>进给倍率</source>
        <translation>Feed-rate override</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>暂停控制器中除了中断程序外的所有程序运行及轴运动</source>
        <translation>Pause every program except interrupt programs, and every axis motion, of the controller</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>立即停止控制器中正在运行的所有程序</source>
        <translation>Stop every running program of the controller at once</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>重新加载配置和控制程序</source>
        <translation>Reload the settings and the control programs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有控制程序运行时,将启动复位程序</source>
        <translation>With no control program running, the reset program starts</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>将清零加工计件、单件计时和加工计时</source>
        <translation>Clears the parts count, the cycle time and the machining time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>表示输入输出端口连通</source>
        <translation>means the port is on</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>表示输入输出端口断开</source>
        <translation>means the port is off</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>能否搜零</source>
        <translation>Homing possible</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>能</source>
        <translation>Yes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动搜零</source>
        <translation>Start homing</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>停止搜零</source>
        <translation>Stop homing</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置当前位置为零点</source>
        <translation>Set current position as home</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用点动移动轴</source>
        <translation>Move the axis by jogging</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>有线程在运行中，不能启动搜零！</source>
        <translation>A thread is running; homing cannot start!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>此轴不能搜零，只能手动设置零点！</source>
        <translation>This axis cannot home; its home can only be set by hand!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>有线程在运行中，不能操作！</source>
        <translation>A thread is running; cannot operate!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>有线程在运行中，不能进行设置！</source>
        <translation>A thread is running; cannot set!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>有线程在运行中，不能进行点动！</source>
        <translation>A thread is running; cannot jog!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编号ID</source>
        <translation>Number ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：当有线程在运行时，请谨慎设置，否则有可能导致程序出错。</source>
        <translation>Note: take care while a thread is running, or the program may fail.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>时间(s)</source>
        <translation>Time (s)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>,进给倍率<byte value="xd"/>
</source>
        <translation>,Feed-rate override<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：连接的控制器没有模拟量功能，此界面中的各项功能无效。</source>
        <translation>Note: the connected controller has no analog functions; nothing on this page works.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请输入正确的数值！</source>
        <translation>Please enter a valid number!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ACCLIM：表示加速度超限错误。</source>
        <translation>ACCLIM: acceleration over limit.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>VELLIM：表示速度超限错误。</source>
        <translation>VELLIM: speed over limit.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PERLIM：表示位置误差超限。控制器启用了外部编码器，但没有将外部编码器接入控制器；或者速度超过了控制器所能发脉冲的最大频率。需重启或者重载控制器才能清除此错误。</source>
        <translation>PERLIM: position error over limit. The controller uses an external encoder that is not connected, or the speed is above the highest pulse frequency of the controller. Restart or reload the controller to clear this error.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ALM：表示伺服报警。</source>
        <translation>ALM: servo alarm.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>STOP：表示急停。</source>
        <translation>STOP: emergency stop.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>NSOF：表示负软限位。</source>
        <translation>NSOF: negative soft limit.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PSOF：表示正软限位。</source>
        <translation>PSOF: positive soft limit.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>NLIM：表示负限位。</source>
        <translation>NLIM: negative limit.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PLIM：表示正限位。</source>
        <translation>PLIM: positive limit.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>GERLIM：龙门驱动主从轴偏差超限。</source>
        <translation>GERLIM: gantry master/slave deviation over limit.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ENA：表示控制器没有对相应的驱动器使能。</source>
        <translation>ENA: the controller has not enabled the drive.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>zel CMD：ZEL指令错误。</source>
        <translation>zel CMD: ZEL command error.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>表示输入端口输入的是高电平，即断开</source>
        <translation>means the input is high, i.e. off</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>表示输入端口输入的是低电平，即连通</source>
        <translation>means the input is low, i.e. on</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>3、位置偏差最大值取值范围：0 - %0.03lf<byte value="xd"/>
如果主动轴与从动轴之间的位置偏差超过修正值，则控制器开始进行修正。超过最大值，则控制器报错。</source>
        <translation>3. Maximum position error range: 0 - %0.03lf<byte value="xd"/>
When the position error between master and slave axis exceeds the correction value, the controller corrects it. Above the maximum, the controller reports an error.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>此界面主要用于测试间隙补偿</source>
        <translation>This page is mainly for testing backlash compensation</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>此界面主要用于调整位置偏差修正系数：</source>
        <translation>This page is mainly for tuning the position error correction factor:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写参数成功！</source>
        <translation>Parameter written!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备没有连接。</source>
        <translation>The device is not connected.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>参数地址不能为0！</source>
        <translation>The parameter address must not be 0!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法进行写操作，选择的寄存器是只读的。</source>
        <translation>Cannot write: the chosen register is read-only.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>通信失败！请检查软件是否与控制器断开连接！</source>
        <translation>Communication failed! Check whether the software lost the connection to the controller!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>离散输入寄存器：</source>
        <translation>Discrete input registers:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>离散输入： R-%d = </source>
        <translation>Discrete input: R-%d = </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>线圈寄存器：</source>
        <translation>Coil registers:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>线圈： R-%d = </source>
        <translation>Coil: R-%d = </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>保持寄存器：</source>
        <translation>Holding registers:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>保持寄存器： R-%d = </source>
        <translation>Holding register: R-%d = </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入寄存器：</source>
        <translation>Input registers:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入寄存器： R-%d = </source>
        <translation>Input register: R-%d = </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写数据失败！控制器与从站设备通信超时！</source>
        <translation>Write failed! Time-out between the controller and the slave device!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>读数据失败！控制器与从站设备通信超时！</source>
        <translation>Read failed! Time-out between the controller and the slave device!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写数据失败！控制器与从站设备通信校验错误！</source>
        <translation>Write failed! Checksum error between the controller and the slave device!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>读数据失败！控制器与从站设备通信校验错误！</source>
        <translation>Read failed! Checksum error between the controller and the slave device!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写数据成功！</source>
        <translation>Data written!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制器对其他从站的通信诊断，测试时需通过422/485串口连接从站设备。</source>
        <translation>The controller&apos;s communication check of other slave devices; connect the slave device on the 422/485 serial port for the test.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>参与圆弧运动的2个轴不能相同！</source>
        <translation>The two axes of the arc must differ!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>参与圆弧运动的2个轴的位移因子不相同！</source>
        <translation>The two axes of the arc have different distance factors!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆弧上的3个点不符合圆弧要求！</source>
        <translation>The three points do not make an arc!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆弧的起点和终点不能相同！</source>
        <translation>Start and end point of the arc must differ!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆弧半径不符合圆弧要求（太小）！</source>
        <translation>The arc radius does not make an arc (too small)!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆弧的角度不能为0或360度！</source>
        <translation>The arc angle must not be 0 or 360 degrees!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆心到起点和终点的距离不相等！</source>
        <translation>The centre is not equally far from start and end point!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>同步运动的轴不能再选择参与圆弧运动的轴！</source>
        <translation>Axes moving in step cannot be the axes of the arc!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>（未命名）</source>
        <translation>(unnamed)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开始循环的行号必须小于此循环指令所在的行号！</source>
        <translation>The loop start line must be before the line of this loop instruction!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择调用的程序中有直线插补或圆弧插补指令！</source>
        <translation>The chosen program holds linear or circular interpolation instructions!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>等于（=）</source>
        <translation>equal (=)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大于(&gt;)</source>
        <translation>greater (&gt;)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>小于(&lt;)</source>
        <translation>less (&lt;)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大于等于(&gt;=)</source>
        <translation>greater or equal (&gt;=)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>小于等于(&lt;=)</source>
        <translation>less or equal (&lt;=)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不等于(!=)</source>
        <translation>not equal (!=)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>区间取值不能相等！</source>
        <translation>The two range values must differ!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请选择模拟量输入的控制目标！</source>
        <translation>Please choose the target the analog input controls!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请选择模拟量输出的跟随目标！</source>
        <translation>Please choose the source the analog output follows!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>占空比的全局变量ID超出范围！</source>
        <translation>The global variable ID of the duty cycle is out of range!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请选择PWM占空比的跟随目标！</source>
        <translation>Please choose the source the PWM duty cycle follows!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>频率的全局变量ID超出范围！</source>
        <translation>The global variable ID of the frequency is out of range!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请选择PWM频率的跟随目标！</source>
        <translation>Please choose the source the PWM frequency follows!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>此行没有任何指令！</source>
        <translation>This line holds no instruction!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>此指令会等待程序中的所有运动结束才会执行完毕，因此程序中有匀速运动时，需要在结束前停止匀速运动。</source>
        <translation>This instruction ends only when every motion of the program has ended, so a constant-speed motion must be stopped before the end of the program.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>从动轴不能与主动轴相同！</source>
        <translation>The slave axis must not be the master axis!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>倍率必须大于0 ！</source>
        <translation>The ratio must be greater than 0!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请选择搜零的轴！</source>
        <translation>Please choose the axes to home!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置偏差最大值取值范围：0 - </source>
        <translation>Maximum position error range: 0 - </translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/>
如果主动轴与从动轴之间的位置偏差超过修正值，则控制器开始进行修正。超过最大值，则报错。</source>
        <translation><byte value="xd"/>
When the position error between master and slave axis exceeds the correction value, the controller corrects it. Above the maximum, it reports an error.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法确定需要改变的目标位置！请选择【使用常量】方式。</source>
        <translation>Cannot tell which target position to change! Choose [Use a constant].</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法确定选择的坐标系！请直接选择坐标系编号。</source>
        <translation>Cannot tell which coordinate system is chosen! Choose the coordinate system number directly.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>界面语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择的界面语言在下次启动软件后生效。</source>
        <translation>The chosen language takes effect the next time the software starts.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>界面语言保存失败！</source>
        <translation>The language could not be saved!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>修改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择在程序编辑中显示的指令：</source>
        <translation>Instructions shown in program editing:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>增加新指令</source>
        <translation>Add instruction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>默认名称中，第一个字符为 X，表示输入端口名称；第一个字符为 Y，表示输出端口名称。</source>
        <translation>In the default names a first character X marks an input port name, Y an output port name.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>显示全部变量</source>
        <translation>All variables</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>只显示有别名的变量</source>
        <translation>Variables with an alias only</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>此界面用于增加串口从设备。</source>
        <translation>This page adds serial slave devices.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件描述：</source>
        <translation>File description:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有内容！</source>
        <translation>No content!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有设备名称！</source>
        <translation>No device name!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备名称已存在，请重新命名！</source>
        <translation>The device name exists already; please choose another!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法保存新增的信息，设备名称有非法字符！</source>
        <translation>Cannot save: the device name holds characters that are not allowed!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法打开文件，保存失败！</source>
        <translation>Cannot open the file; not saved!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>备份</source>
        <translation>Back up</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>将厂家设置备份到其他位置。（密码不会被备份）</source>
        <translation>Back up the factory settings to another place. (Passwords are not backed up)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>从备份的文件中恢复厂家设置。</source>
        <translation>Restore the factory settings from a backup file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>将系统设置备份到其他位置。（密码不会被备份）</source>
        <translation>Back up the system settings to another place. (Passwords are not backed up)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>从备份的文件中恢复系统设置。</source>
        <translation>Restore the system settings from a backup file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>备份成功！</source>
        <translation>Backed up!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>还原成功！</source>
        <translation>Restored!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>备份失败！</source>
        <translation>Backup failed!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>还原失败！</source>
        <translation>Restore failed!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否用 %s 还原？</source>
        <translation>Restore from %s?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%s 不是厂家设置的备份文件：%s。设置没有改变。</source>
        <translation>%s is not a factory settings backup: %s. The settings were not changed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%s 不是系统设置的备份文件：%s。设置没有改变。</source>
        <translation>%s is not a system settings backup: %s. The settings were not changed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件头不对</source>
        <translation>its header is wrong</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>第%s行无法识别</source>
        <translation>line %s is not understood</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>缺少[%s]段</source>
        <translation>section [%s] is missing</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>[%s]段缺少%s</source>
        <translation>section [%s] lacks %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>还原成功！
原来的设置已备份为 %s</source>
        <translation>Restored!
The settings it replaced were backed up as %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>原来的设置无法备份为 %s，没有还原。</source>
        <translation>The settings in use could not be backed up as %s; nothing was restored.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新指令</source>
        <translation>New instruction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令名称：</source>
        <translation>Instruction name:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令所属函数库(so)路径：</source>
        <translation>Library (so) of the instruction:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>已增加的指令：</source>
        <translation>Added instructions:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令编码</source>
        <translation>Instruction code</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令名称</source>
        <translation>Instruction name</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>所属函数库（so）</source>
        <translation>Library (so)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>动态函数库文件 (*.so)</source>
        <translation>Shared libraries (*.so)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>    注意，指令编码相同，软件默认为是同一个指令。因此删除指令后再增加新指令，如果新增的指令编码与被删除的相同，则新增的指令与原来的指令相同。如果指令已经被使用，那么请不要随意删除和增加，否则使用这些指令的程序将会出错。</source>
        <translation>    Note: instructions with the same code are taken as the same instruction. So if an instruction is deleted and a new one is added with the same code, the new instruction is the old one. Do not delete or add instructions that programs already use, or those programs will fail.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令名称或函数库路径不能为空！</source>
        <translation>The instruction name and the library path must not be empty!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令名称太长！</source>
        <translation>The instruction name is too long!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请选择要删除的指令</source>
        <translation>Please choose the instruction to delete</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>确定要删除选择的指令吗？</source>
        <translation>Delete the chosen instruction?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>不启用</source>
        <translation>Off</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启用</source>
        <translation>On</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>低电平有效</source>
        <translation>Active low</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>高电平有效</source>
        <translation>Active high</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>低电平</source>
        <translation>Low</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>高电平</source>
        <translation>High</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不使用</source>
        <translation>Not used</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用</source>
        <translation>Used</translation>
    </message>
    <message>
        <location line="+162"/>
        <source>主界面</source>
        <translation>Main page</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>监控界面</source>
        <translation>Monitor page</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>诊断界面</source>
        <translation>Diagnosis page</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>地址：</source>
        <translation>Address:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电话：</source>
        <translation>Telephone:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>网址：</source>
        <translation>Website:</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>保存并退出</source>
        <translation>Save and exit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不保存退出</source>
        <translation>Exit without saving</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序“%1”已保存。</source>
        <translation>Program &quot;%1&quot; saved.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>未命名程序</source>
        <translation>Unnamed program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>用保存的连接设置重新连接设备</source>
        <translation>Reconnect the device with the saved connection settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在连接…</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>灰色数值不是当前值</source>
        <translation>Grey values are not current</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>上次读取没有回答、设备已断开或已重新连接：灰色的数值要等下次读取成功后才是当前值</source>
        <translation>The last read got no answer, the device is disconnected or was connected again: grey values are current again after the next read that is answered</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>连接状态</source>
        <translation>Link state</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>输入页码跳到该页；输入行号（如 120行 或 :120）跳到该行</source>
        <translation>Type a page number to go to that page, or a line number (such as :120) to go to that line</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>页码或行号</source>
        <translation>Page or line number</translation>
    </message>
    <message>
        <location line="+157"/>
        <source>只能下载本软件编译文件夹中的程序包。“%1”不在其中，请用 zelload 下载它。</source>
        <translation>Only packages in this program&apos;s build folder can be downloaded here. &quot;%1&quot; is not there; download it with zelload.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>获取起点位置</source>
        <translation>Take start point</translation>
    </message>
    <message>
        <location line="+247"/>
        <source>软件启动默认界面</source>
        <translation>Page shown at start</translation>
    </message>
    <message>
        <location line="-1627"/>
        <source>安装目录正被另一个程序使用，等待中…</source>
        <translation>The installation folder is in use by another program; waiting…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>（进程 %ld）</source>
        <translation> (process %ld)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>已等待%d秒，安装目录仍被占用，放弃。</source>
        <translation>Waited %d s; the installation folder is still in use; giving up.</translation>
    </message>
    <message>
        <location line="+1683"/>
        <source>%.3f 秒：%s</source>
        <translation>%.3f s: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>行：程序 %u 第%d行</source>
        <translation>line: program %u line %d</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>行：程序 %u 第%d行（所调用的程序 %u 第%d行）</source>
        <translation>line: program %u line %d (called program %u line %d)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>行：主线程1未运行</source>
        <translation>line: main thread 1 not running</translation>
    </message>
    <message>
        <location line="-1222"/>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>分</source>
        <translation>min</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>小时</source>
        <translation>h</translation>
    </message>
    <message>
        <location line="+415"/>
        <source>轴名称：系统中显示的轴的名称，最多8个字符。为空时使用默认名称。</source>
        <translation>Axis name: the name of the axis shown in the system, at most 8 characters. Empty uses the default name.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制器轴号</source>
        <translation>Controller axis</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制器轴号：此轴在控制器上对应的轴号，不同的轴不能选择相同的轴号。</source>
        <translation>Controller axis: the axis number of this axis on the controller; two axes cannot have the same number.</translation>
    </message>
    <message>
        <location line="-442"/>
        <source>位移因子</source>
        <translation>Distance factor</translation>
    </message>
    <message>
        <location line="+443"/>
        <source>位移因子：决定系统中使用的位移单位。设置每单位位移所需要的脉冲数。如电机1000个脉冲转1圈，如单位为圈，则设为1000，单位为度则设为2.778</source>
        <translation>Distance factor: sets the distance unit of the system, as pulses per unit. If the motor turns once per 1000 pulses, set 1000 for a unit of turns, 2.778 for degrees</translation>
    </message>
    <message>
        <location line="-442"/>
        <source>时间单位</source>
        <translation>Time unit</translation>
    </message>
    <message>
        <location line="+443"/>
        <source>时间单位：速度和加速度使用的时间单位。</source>
        <translation>Time unit: the time unit of speeds and accelerations.</translation>
    </message>
    <message>
        <location line="-442"/>
        <source>平滑因子</source>
        <translation>Smoothing factor</translation>
    </message>
    <message>
        <location line="+443"/>
        <source>平滑因子：数值越大运动越平滑，但插补运动的轨迹偏差越大。</source>
        <translation>Smoothing factor: larger values move more smoothly, but interpolated paths deviate more.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位移单位</source>
        <translation>Distance unit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位移单位：位移的单位名称，最多14个字符。</source>
        <translation>Distance unit: the name of the distance unit, at most 14 characters.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>B相超前A相</source>
        <translation>B leads A</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A相超前B相</source>
        <translation>A leads B</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>脉冲宽度(us)</source>
        <translation>Pulse width (us)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>脉冲宽度：驱动器能识别的最小脉冲宽度，单位为微秒。</source>
        <translation>Pulse width: the shortest pulse the drive recognises, in microseconds.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>反馈方向</source>
        <translation>Feedback direction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>反馈方向：正交信号时为A、B相的相位关系，脉冲+方向时为方向信号的电平。</source>
        <translation>Feedback direction: for quadrature signals the phase relation of A and B; for pulse+direction the level of the direction signal.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>脉冲模式</source>
        <translation>Pulse mode</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>脉冲+方向</source>
        <translation>Pulse/Dir</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正负脉冲</source>
        <translation>CW/CCW pulses</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>脉冲模式：控制器输出给驱动器的脉冲形式。</source>
        <translation>Pulse mode: the pulse form the controller sends to the drive.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>脉冲信号</source>
        <translation>Pulse signal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>脉冲信号：脉冲信号的有效电平。</source>
        <translation>Pulse signal: the active level of the pulse signal.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>方向信号</source>
        <translation>Direction signal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>方向信号：方向信号的有效电平。</source>
        <translation>Direction signal: the active level of the direction signal.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用外部反馈</source>
        <translation>External feedback</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用外部反馈：控制器接入外部编码器作为位置反馈。</source>
        <translation>External feedback: the controller takes an external encoder as position feedback.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>反馈模式</source>
        <translation>Feedback mode</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正交信号</source>
        <translation>Quadrature</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>反馈模式：外部编码器信号的形式。</source>
        <translation>Feedback mode: the signal form of the external encoder.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正限位：是否启用硬件正限位输入。</source>
        <translation>Positive limit: whether the hardware positive limit input is used.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正限位极性</source>
        <translation>Pos. limit polarity</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正限位极性：正限位输入的有效电平。</source>
        <translation>Positive limit polarity: the active level of the positive limit input.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负限位：是否启用硬件负限位输入。</source>
        <translation>Negative limit: whether the hardware negative limit input is used.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负限位极性</source>
        <translation>Neg. limit polarity</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负限位极性：负限位输入的有效电平。</source>
        <translation>Negative limit polarity: the active level of the negative limit input.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>伺服报警：是否启用驱动器的报警输入。</source>
        <translation>Servo alarm: whether the alarm input of the drive is used.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>报警极性</source>
        <translation>Alarm polarity</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>报警极性：报警输入的有效电平。</source>
        <translation>Alarm polarity: the active level of the alarm input.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>伺服到位</source>
        <translation>In position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>伺服到位：是否启用驱动器的到位输入。</source>
        <translation>In position: whether the in-position input of the drive is used.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>到位极性</source>
        <translation>In-position polarity</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>到位极性：到位输入的有效电平。</source>
        <translation>In-position polarity: the active level of the in-position input.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>软限位</source>
        <translation>Soft limits</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>软限位：是否启用正、负软限位。</source>
        <translation>Soft limits: whether the positive and negative soft limits are used.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正软限位</source>
        <translation>Positive soft limit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正软限位：软限位启用时，轴不能运动到大于此位置的地方。</source>
        <translation>Positive soft limit: with soft limits on, the axis cannot move beyond this position.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负软限位</source>
        <translation>Negative soft limit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负软限位：软限位启用时，轴不能运动到小于此位置的地方。</source>
        <translation>Negative soft limit: with soft limits on, the axis cannot move below this position.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正限位停止</source>
        <translation>Pos. limit stop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正限位停止：正限位开关作为正方向的急停，开关释放后可继续运动。</source>
        <translation>Stop at positive limit: the positive limit switch is an emergency stop in the positive direction; motion may go on once it is released.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负限位停止</source>
        <translation>Neg. limit stop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负限位停止：负限位开关作为负方向的急停，开关释放后可继续运动。</source>
        <translation>Stop at negative limit: the negative limit switch is an emergency stop in the negative direction; motion may go on once it is released.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>速度最大值</source>
        <translation>Max. speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>速度最大值：由脉冲宽度、位移因子和时间单位决定的轴的最大速度。</source>
        <translation>Max. speed: the highest axis speed, given by pulse width, distance factor and time unit.</translation>
    </message>
    <message>
        <location line="-484"/>
        <source>速度1</source>
        <translation>Speed 1</translation>
    </message>
    <message>
        <location line="+485"/>
        <source>速度1：轴的预设速度1。</source>
        <translation>Speed 1: preset speed 1 of the axis.</translation>
    </message>
    <message>
        <location line="-484"/>
        <source>速度2</source>
        <translation>Speed 2</translation>
    </message>
    <message>
        <location line="+485"/>
        <source>速度2：轴的预设速度2。</source>
        <translation>Speed 2: preset speed 2 of the axis.</translation>
    </message>
    <message>
        <location line="-484"/>
        <source>搜零高速</source>
        <translation>Homing fast speed</translation>
    </message>
    <message>
        <location line="+485"/>
        <source>搜零高速：搜索原点时的高速。</source>
        <translation>Homing fast speed: the fast speed of the home search.</translation>
    </message>
    <message>
        <location line="-484"/>
        <source>搜零低速</source>
        <translation>Homing slow speed</translation>
    </message>
    <message>
        <location line="+485"/>
        <source>搜零低速：搜索原点时的低速。</source>
        <translation>Homing slow speed: the slow speed of the home search.</translation>
    </message>
    <message>
        <location line="-484"/>
        <source>加速度</source>
        <translation>Acceleration</translation>
    </message>
    <message>
        <location line="+485"/>
        <source>加速度：轴的加速度；插补轨迹行为插补运动的加速度。</source>
        <translation>Acceleration: the acceleration of the axis; the interpolation path row is the acceleration of interpolated motion.</translation>
    </message>
    <message>
        <location line="-484"/>
        <source>减速度</source>
        <translation>Deceleration</translation>
    </message>
    <message>
        <location line="+485"/>
        <source>减速度：轴的减速度。</source>
        <translation>Deceleration: the deceleration of the axis.</translation>
    </message>
    <message>
        <location line="-494"/>
        <source>脉冲宽度</source>
        <translation>Pulse width</translation>
    </message>
    <message>
        <location line="+495"/>
        <source>脉冲宽度：清除驱动器误差计数器的SRST脉冲宽度，单位为125微秒，范围1到15（8为1毫秒）。</source>
        <translation>Pulse width: width of the SRST pulse that clears the drive&apos;s error counter, in units of 125 us, 1 to 15 (8 is 1 ms).</translation>
    </message>
    <message>
        <location line="-492"/>
        <source>零点偏移</source>
        <translation>Home offset</translation>
    </message>
    <message>
        <location line="+493"/>
        <source>零点偏移：找到原点后赋给原点的位置值。</source>
        <translation>Home offset: the position given to the home once it is found.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否搜零</source>
        <translation>Homing</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否搜零：此轴是否可以搜索原点。双击修改。</source>
        <translation>Homing: whether this axis can search its home. Double-click to change.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>停止方式</source>
        <translation>Stop mode</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>立即停止</source>
        <translation>Immediate stop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>减速停止</source>
        <translation>Decelerate to stop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>停止方式：立即停止时停在原点；减速停止时最终位置不在原点。双击修改。</source>
        <translation>Stop mode: an immediate stop stops at the home; a decelerated stop ends beyond the home. Double-click to change.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>搜零方向</source>
        <translation>Homing direction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负方向</source>
        <translation>Negative direction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>搜零方向：开始搜索原点的方向。双击修改。</source>
        <translation>Homing direction: the direction in which the home search starts. Double-click to change.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>原点开关</source>
        <translation>Home switch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ORG输入端</source>
        <translation>ORG input</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正限位输入端</source>
        <translation>Positive limit input</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负限位输入端</source>
        <translation>Negative limit input</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>原点开关：作为原点开关的输入端。双击修改。</source>
        <translation>Home switch: the input used as home switch. Double-click to change.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>减速开关</source>
        <translation>Slow-down switch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>减速开关：是否把原点开关作为减速开关。双击修改。</source>
        <translation>Slow-down switch: whether the home switch is used as slow-down switch. Double-click to change.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>索引信号</source>
        <translation>Index signal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>索引信号：是否使用编码器的索引信号作为原点。双击修改。</source>
        <translation>Index signal: whether the encoder index signal is used as home. Double-click to change.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>边沿方向</source>
        <translation>Edge direction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>边沿方向：检测原点边沿时的运动方向。双击修改。</source>
        <translation>Edge direction: the direction of motion while the home edge is detected. Double-click to change.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>检测边沿</source>
        <translation>Detected edge</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>检测边沿：下降沿为开关闭合，上升沿为开关断开。双击修改。</source>
        <translation>Detected edge: a falling edge means the switch closes, a rising edge that it opens. Double-click to change.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>误差清零</source>
        <translation>Clear error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>误差清零：设置原点时在SRST输出脉冲，清除驱动器的误差计数器。双击修改。</source>
        <translation>Clear error: send an SRST pulse when the home is set, to clear the drive&apos;s error counter. Double-click to change.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>间隙补偿</source>
        <translation>Backlash comp.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>禁用</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>间隙补偿：单击切换启用或禁用。</source>
        <translation>Backlash compensation: click to switch it on or off.</translation>
    </message>
    <message>
        <location line="-513"/>
        <source>间隙大小</source>
        <translation>Backlash</translation>
    </message>
    <message>
        <location line="+514"/>
        <source>间隙大小：反向间隙的大小，单位为轴的位移单位。</source>
        <translation>Backlash: the size of the reversal backlash, in the distance unit of the axis.</translation>
    </message>
    <message>
        <location line="-561"/>
        <source>起始速度</source>
        <translation>Start speed</translation>
    </message>
    <message>
        <location line="+562"/>
        <source>起始速度：补偿运动的起始速度。</source>
        <translation>Start speed: the start speed of the compensating move.</translation>
    </message>
    <message>
        <location line="-561"/>
        <source>终止速度</source>
        <translation>End speed</translation>
    </message>
    <message>
        <location line="+562"/>
        <source>终止速度：补偿运动的终止速度。</source>
        <translation>End speed: the end speed of the compensating move.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>最大速度</source>
        <translation>Max. speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>最大速度：补偿运动的最大速度。</source>
        <translation>Max. speed: the highest speed of the compensating move.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>加速度：补偿运动的加速度。</source>
        <translation>Acceleration: the acceleration of the compensating move.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>减速度：补偿运动的减速度。</source>
        <translation>Deceleration: the deceleration of the compensating move.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请选择一个轴进行修改！</source>
        <translation>Please choose an axis to modify!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请先选择一个轴进行修改！</source>
        <translation>Please choose an axis to modify first!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>轴名称最多8个字符</source>
        <translation>An axis name has at most 8 characters</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>轴号之间不能选择相同的数值！</source>
        <translation>Two axes cannot have the same axis number!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>脉冲宽度值超出范围</source>
        <translation>The pulse width is out of range</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>修改 %s</source>
        <translation>Modify %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>应用到所有轴</source>
        <translation>Apply to all axes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>说明</source>
        <translation>Description</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>插补轨迹</source>
        <translation>Interpolation path</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入端口%s不能映射到多个功能上！</source>
        <translation>Input port %s cannot be mapped to more than one function!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>名称超过%d个字符</source>
        <translation>The name is longer than %d characters</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>别名长度超过%d个字符</source>
        <translation>The alias is longer than %d characters</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>获取失败！</source>
        <translation>Read failed!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编号 %d(%s):</source>
        <translation>No. %d(%s):</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编号 %d:</source>
        <translation>No. %d:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注：编号1为机械坐标系，不可修改。</source>
        <translation>Note: no. 1 is the machine coordinate system and cannot be changed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>长度补偿</source>
        <translation>Length compensation</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入的字符太多！</source>
        <translation>Too many characters!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>此处设置的信息将在【关于】中显示，并且不会被备份。</source>
        <translation>What is set here is shown under [About] and is not backed up.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>复位：没有程序运行时，运行“其他”中关联[复位]按钮的程序。</source>
        <translation>Reset: with no program running, runs the program tied to the [Reset] button under &quot;Other&quot;.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>重载：没有程序运行时，重新载入控制程序并恢复上电时的状态。</source>
        <translation>Reload: with no program running, loads the control programs again and returns to the power-on state.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中断触发1</source>
        <translation>Interrupt 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中断触发1：立即运行中断程序1。</source>
        <translation>Interrupt 1: runs interrupt program 1 at once.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中断触发2</source>
        <translation>Interrupt 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中断触发2：立即运行中断程序2。</source>
        <translation>Interrupt 2: runs interrupt program 2 at once.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中断触发3</source>
        <translation>Interrupt 3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中断触发3：立即运行中断程序3。</source>
        <translation>Interrupt 3: runs interrupt program 3 at once.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中断触发4</source>
        <translation>Interrupt 4</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中断触发4：立即运行中断程序4。</source>
        <translation>Interrupt 4: runs interrupt program 4 at once.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>急停：停止所有程序并运行关联[急停]按钮的程序；输入有效期间不能运动。</source>
        <translation>E-stop: stops every program and runs the program tied to the [E-stop] button; no motion while the input is active.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>暂停：输入有效期间暂停正在运行的程序。</source>
        <translation>Pause: pauses the running programs while the input is active.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程1启动</source>
        <translation>Main thread 1 start</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程1启动：启动主线程1。</source>
        <translation>Main thread 1 start: starts main thread 1.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程1停止</source>
        <translation>Main thread 1 stop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程1停止：主线程1在程序结束时停止（只在循环启动时有效）。</source>
        <translation>Main thread 1 stop: main thread 1 stops at the end of its program (only with cyclic start).</translation>
    </message>
    <message>
        <location line="+181"/>
        <source>选择</source>
        <translation>Choose</translation>
    </message>
    <message>
        <location line="-179"/>
        <source>主线程2启动</source>
        <translation>Main thread 2 start</translation>
    </message>
    <message>
        <location line="-730"/>
        <source>%lld、</source>
        <translation>%lld. </translation>
    </message>
    <message>
        <location line="+419"/>
        <source>程序%d</source>
        <translation>Program %d</translation>
    </message>
    <message>
        <location line="+310"/>
        <source>主线程1的程序%d选择</source>
        <translation>Main thread 1 program %d</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>主线程2停止</source>
        <translation>Main thread 2 stop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程2的程序%d选择</source>
        <oldsource>主线程2的程序</oldsource>
        <translation>Main thread 2 program %d</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>手轮倍率 1 X</source>
        <translation>Handwheel x1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>手轮倍率 10 X</source>
        <translation>Handwheel x10</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>手轮倍率 100 X</source>
        <translation>Handwheel x100</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>手轮确定按钮</source>
        <translation>Handwheel confirm button</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>主线程2启动：启动主线程2。</source>
        <translation>Main thread 2 start: starts main thread 2.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程2停止：主线程2在程序结束时停止（只在循环启动时有效）。</source>
        <translation>Main thread 2 stop: main thread 2 stops at the end of its program (only with cyclic start).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%s：选择此程序作为主线程%d启动时运行的程序。</source>
        <oldsource>：选择此程序作为主线程</oldsource>
        <translation>%s: chooses this program as the one main thread %d runs at start.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>手轮确定按钮：手轮的确定按钮。</source>
        <translation>Handwheel confirm button: the confirm button of the handwheel.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>当前位置</source>
        <translation>Current position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>上电后启动主线程1</source>
        <translation>Start main thread 1 at power-on</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程1循环启动</source>
        <translation>Main thread 1 cyclic start</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>上电后启动主线程2</source>
        <translation>Start main thread 2 at power-on</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程2循环启动</source>
        <translation>Main thread 2 cyclic start</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>断电后不保存位置和输出端口状态</source>
        <translation>Do not keep positions and output states at power-off</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>线程运行时可用映射的开关控制轴点动</source>
        <translation>Mapped switches jog axes while a thread runs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中断程序1: </source>
        <translation>Interrupt program 1: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中断程序2: </source>
        <translation>Interrupt program 2: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中断程序3: </source>
        <translation>Interrupt program 3: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中断程序4: </source>
        <translation>Interrupt program 4: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>关联[急停]按钮的程序: </source>
        <translation>Program of the [E-stop] button: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>关联[复位]按钮的程序: </source>
        <translation>Program of the [Reset] button: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>上电时启动的程序: </source>
        <translation>Program run at power-on: </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>系统名称</source>
        <translation>System name</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生产厂家</source>
        <translation>Maker</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电话</source>
        <translation>Telephone</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>厂家地址</source>
        <translation>Maker address</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>网站</source>
        <translation>Website</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>轨迹预览</source>
        <translation>Path preview</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在计算轨迹……</source>
        <translation>Computing the path…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>预览结束：%.3f 秒</source>
        <translation>Preview finished: %.3f s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>第%d行的等待在预览中不会结束（%.3f 秒）。</source>
        <translation>The wait of line %d never ends in the preview (%.3f s).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>第%d行无法执行，预览停止。</source>
        <translation>Line %d cannot run; the preview stopped.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>预览超过 %.0f 秒，停在第%d行。</source>
        <translation>The preview ran over %.0f s and stopped at line %d.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序中没有可以预览的运动。</source>
        <translation>The program has no motion to preview.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序无法编译，不能预览：%s</source>
        <translation>The program cannot be compiled, no preview: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序的代码无法读取，不能预览。</source>
        <translation>The program&apos;s code cannot be read, no preview.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1.%2.%3.%4 版</source>
        <translation>Version %1.%2.%3.%4</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <location line="-525"/>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <location line="+526"/>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>重新连接</source>
        <translation>Reconnect</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择型号</source>
        <translation>Choose model</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>还没有选择设备型号，是否关闭设备窗口？</source>
        <translation>No device model chosen yet. Close the device window?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制器型号</source>
        <translation>Controller model</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1系列</source>
        <translation>%1 series</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>还没有选择型号！</source>
        <translation>No model chosen yet!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>模拟控制器</source>
        <translation>Simulator</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>快速通信</source>
        <translation>Fast line</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>回复一到完整的帧就结束，不再等待线路静默（模拟控制器总是使用）</source>
        <translation>A reply ends as soon as a whole frame is in, without waiting for the line to fall silent (the simulated controller always does this)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法启动模拟控制器！原因：<byte value="xd"/>
<byte value="xd"/>
  %1</source>
        <translation>Cannot start the simulated controller! Reason:<byte value="xd"/>
<byte value="xd"/>
  %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1(设备已断开)</source>
        <translation>%1 (device disconnected)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：选定的设备型号与连接的设备型号不相同！</source>
        <translation>Note: the chosen device model differs from the connected device model!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有权限！<byte value="xd"/>
<byte value="xd"/>
请使用管理员修改权限！</source>
        <translation>No permission!<byte value="xd"/>
<byte value="xd"/>
Ask an administrator to change the permissions!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编辑的程序还没保存！<byte value="xd"/>
<byte value="xd"/>
是否要退出编辑？</source>
        <translation>The edited program is not saved!<byte value="xd"/>
<byte value="xd"/>
Leave editing anyway?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编辑的程序还没保存！<byte value="xd"/>
<byte value="xd"/>
是否要退出软件？</source>
        <translation>The edited program is not saved!<byte value="xd"/>
<byte value="xd"/>
Quit the software anyway?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否退出软件？</source>
        <translation>Quit the software?</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>选择的程序已被修改，是否要先保存后再调试？</source>
        <translation>The chosen program was changed. Save it before debugging?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请输入密码:(最多8个字符)</source>
        <translation>Enter the password: (at most 8 characters)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>密码错误！</source>
        <translation>Wrong password!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>暂无此功能！</source>
        <translation>Not available yet!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件：<byte value="xd"/>
&quot;%1&quot;<byte value="xd"/>
<byte value="xd"/>
打开失败！原因：<byte value="xd"/>
</source>
        <translation>File:<byte value="xd"/>
&quot;%1&quot;<byte value="xd"/>
<byte value="xd"/>
could not be opened! Reason:<byte value="xd"/>
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ZEL8xxKB控制器编程系统使用手册.pdf</source>
        <translation>ZEL8xxKB控制器编程系统使用手册.pdf</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>＿</source>
        <translation>_</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>最小化</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>监控</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序编辑</source>
        <translation>Programs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>系统设置</source>
        <translation>System</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>诊断</source>
        <translation>Diagnosis</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备</source>
        <translation>Device</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>没有能打开此类文件的默认程序。</source>
        <translation>No default program can open this kind of file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>轴状态</source>
        <translation>Axes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IO状态</source>
        <translation>I/O</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>模拟量</source>
        <translation>Analog</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量</source>
        <translation>Variables</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>零点设置</source>
        <translation>Homing</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>打开程序</source>
        <translation>Open program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新建程序</source>
        <translation>New program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>保存程序</source>
        <translation>Save program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>另存程序</source>
        <translation>Save as</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序管理</source>
        <translation>Program files</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序调试</source>
        <translation>Debug</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编译下载</source>
        <translation>Build</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IO改名</source>
        <translation>I/O names</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>变量别名</source>
        <translation>Aliases</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>从设备</source>
        <translation>Slaves</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>轴诊断</source>
        <translation>Axis test</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出诊断</source>
        <translation>Output test</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入诊断</source>
        <translation>Input test</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>模拟量诊断</source>
        <translation>Analog test</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>错误诊断</source>
        <translation>Errors</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>补偿诊断</source>
        <translation>Compensation</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>从站诊断</source>
        <translation>Slave test</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>寄存器诊断</source>
        <translation>Registers</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>常规</source>
        <translation>General</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电机</source>
        <translation>Motor</translation>
    </message>
    <message>
        <location line="-461"/>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <location line="+462"/>
        <source>搜零</source>
        <translation>Homing</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>轴IO</source>
        <translation>Axis I/O</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入锁定</source>
        <translation>Input lock</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入触发</source>
        <translation>Input trigger</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出互锁</source>
        <translation>Interlock</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出同动</source>
        <translation>Move together</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>按键映射</source>
        <translation>Key map</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>串口</source>
        <translation>Serial</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>刀补</source>
        <translation>Tool comp.</translation>
    </message>
    <message>
        <location line="-704"/>
        <source>坐标系</source>
        <translation>Coordinates</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>定点</source>
        <translation>Positions</translation>
    </message>
    <message>
        <location line="+704"/>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>厂家信息</source>
        <translation>Maker info</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>厂家设置</source>
        <translation>Factory</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>宋体</source>
        <translation>宋体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>通讯设置</source>
        <translation>Communication</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>串口：</source>
        <translation>Serial port:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>波特率：</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备ID：</source>
        <translation>Device ID:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备信息</source>
        <translation>Device information</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编程用的设备型号：</source>
        <translation>Device model for programming: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>跟随系统</source>
        <translation>Follow the system</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令名称或备注</source>
        <translation>Instruction name or comment</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>程序名</source>
        <translation>Program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>所有文件(*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>断点</source>
        <translation>Breakpoint</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选中行设置或取消断点：执行到结束时停在下一个断点行之前</source>
        <translation>Set or clear a breakpoint on the chosen line: running to the end stops before the next breakpoint line</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>当前程序</source>
        <translation>Current program</translation>
    </message>
    <message>
        <location line="-566"/>
        <source>开始行</source>
        <translation>Start line</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>结束行</source>
        <translation>End line</translation>
    </message>
    <message>
        <location line="+567"/>
        <source>当前执行的行:</source>
        <translation>Current line:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载密码</source>
        <translation>Download password</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>执行一行</source>
        <translation>Run one line</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>执行一段</source>
        <translation>Run a section</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>执行到结束</source>
        <translation>Run to the end</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>清空信息</source>
        <translation>Clear messages</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>端口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>零点</source>
        <translation>Home</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>报警</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>到位</source>
        <translation>In position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>变量编号ID</source>
        <translation>Variable ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>变量值</source>
        <translation>Variable value</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>增加</source>
        <translation>Add</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>模拟器</source>
        <translation>Simulator</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>回复一到完整的帧就结束，不再等待线路静默</source>
        <translation>A reply ends as soon as a whole frame is in, without waiting for the line to fall silent</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>型号：</source>
        <translation>Model:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>可控轴数：</source>
        <translation>Axes:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>固件版本：</source>
        <translation>Firmware version:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>zelExe文件：</source>
        <translation>zelExe file:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>下载密码：</source>
        <translation>Download password:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>zelExe文件(*.zelExe)</source>
        <translation>zelExe files (*.zelExe)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>ZEL8xxKB控制器编程系统使用手册</source>
        <translation>ZEL8xxKB Controller Programming System Manual</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>输入端</source>
        <translation>Input</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出端</source>
        <translation>Output</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入端：</source>
        <translation>Input:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>状态：</source>
        <translation>State:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出端：</source>
        <translation>Output:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出端口</source>
        <translation>Output port</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新增一组</source>
        <translation>Add group</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>删除一组</source>
        <translation>Delete group</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>组中的输出端口：</source>
        <translation>Output ports of the group:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择输出端口</source>
        <translation>Choose output port</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>删除输出端口</source>
        <translation>Delete output port</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新密码：</source>
        <translation>New password:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>确认密码：</source>
        <translation>Confirm password:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>修改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置密码</source>
        <translation>Set password</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>旧密码：</source>
        <translation>Old password:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置程序下载密码</source>
        <translation>Program download password</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序编辑密码</source>
        <translation>Program editing password</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>原密码：</source>
        <translation>Old password:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>系统设置密码</source>
        <translation>System settings password</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>初始值</source>
        <translation>Initial value</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>别名</source>
        <translation>Alias</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置全局变量的初始值：</source>
        <translation>Initial value of a global variable:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量ID：</source>
        <translation>Global variable ID:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量初始值：</source>
        <translation>Initial value:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择文件</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件名：</source>
        <translation>File name:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>类型：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择全局变量</source>
        <translation>Choose global variable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择的全局变量ID：</source>
        <translation>Chosen global variable ID:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>显示全部全局变量</source>
        <translation>All global variables</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>只显示整型全局变量</source>
        <translation>Integer global variables only</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>只显示浮点型全局变量</source>
        <translation>Floating-point global variables only</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>只显示有别名的全局变量</source>
        <translation>Global variables with an alias only</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择控制器参数</source>
        <translation>Choose controller parameter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择的控制器参数：</source>
        <translation>Chosen controller parameter:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>显示全部控制器参数</source>
        <translation>All controller parameters</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>只显示控制器轴参数</source>
        <translation>Axis parameters only</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>只显示控制器全局参数</source>
        <translation>Global parameters only</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>点动/点步/定点</source>
        <translation>Jog / Step / Move to</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>速度：</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>点动</source>
        <translation>Jog</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用点步，点步距为：</source>
        <translation>Step, step distance:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>移动到指定目标位置：</source>
        <translation>Move to target position:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择端口</source>
        <translation>Choose port</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择：</source>
        <translation>Choose:</translation>
    </message>
    <message>
        <location line="-203"/>
        <source>主线程1</source>
        <translation>Main thread 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程2</source>
        <translation>Main thread 2</translation>
    </message>
    <message>
        <location line="+203"/>
        <source>暂停波形</source>
        <translation>Pause plot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>继续波形</source>
        <translation>Resume plot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>平面轨迹</source>
        <translation>XY path</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>导出失败！</source>
        <translation>Export failed!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AD值</source>
        <translation>AD value</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电压值(V)</source>
        <translation>Voltage (V)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>有效电平</source>
        <translation>Active level</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>占空比(%)</source>
        <translation>Duty cycle (%)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>频率(Hz)</source>
        <translation>Frequency (Hz)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>锁定</source>
        <translation>Lock</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令脉冲</source>
        <translation>Command pulses</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>反馈脉冲</source>
        <translation>Feedback pulses</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>逻辑脉冲</source>
        <translation>Logical pulses</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>手轮</source>
        <translation>Handwheel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>点动控制</source>
        <translation>Jog control</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>错误码：</source>
        <translation>Error code:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>通信纠错次数：</source>
        <translation>Corrected transmissions:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>(当纠错次数不为0时，表示串口通信不稳定)</source>
        <translation>(a count above 0 means the serial line is unstable)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>通信记录</source>
        <translation>Traffic log</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>表示已发生对应的错误</source>
        <translation>means the error has occurred</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>表示对应的错误没有发生</source>
        <translation>means the error has not occurred</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令位置</source>
        <translation>Command position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>反馈位置</source>
        <translation>Feedback position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>逻辑位置</source>
        <translation>Logical position</translation>
    </message>
    <message>
        <location line="-844"/>
        <source>补偿起始速度</source>
        <translation>Compensation start speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>补偿终止速度</source>
        <translation>Compensation end speed</translation>
    </message>
    <message>
        <location line="+304"/>
        <source>补偿最高速度</source>
        <translation>Compensation max. speed</translation>
    </message>
    <message>
        <location line="-302"/>
        <source>补偿加速度</source>
        <translation>Compensation acceleration</translation>
    </message>
    <message>
        <location line="-482"/>
        <source>%1 不是串口设备，请选择串口。</source>
        <translation>%1 is not a serial device; please choose a serial port.</translation>
    </message>
    <message>
        <location line="+258"/>
        <source>第%ld行</source>
        <translation>line %ld</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>，程序只有%ld行</source>
        <translation>, but the program has %ld lines</translation>
    </message>
    <message>
        <location line="+115"/>
        <source>厂家设置%s（%s）的值%s超出范围，应在 %s 之间。</source>
        <translation>Factory setting %s (%s): the value %s is out of range; it must be within %s.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>安装包已损坏：内容与校验和不符，下载失败，未发送任何数据。</source>
        <translation>The package is damaged: its content does not match its checksum; download failed, nothing was sent.</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>安装包已损坏：内容与校验和不符。</source>
        <translation>The package is damaged: its content does not match its checksum.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：安装包没有校验和（旧版本生成），无法确认其完整。</source>
        <translation>Note: the package has no checksum (made by an older version); it cannot be checked whole.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>正向软限位</source>
        <translation>Positive soft limit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负向软限位</source>
        <translation>Negative soft limit</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>补偿最大速度</source>
        <translation>Compensation max. speed</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>补偿减速度</source>
        <translation>Compensation deceleration</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>插补速度1</source>
        <translation>Interpolation speed 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>插补速度2</source>
        <translation>Interpolation speed 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>插补加速度</source>
        <translation>Interpolation acceleration</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>单位时间</source>
        <translation>time unit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>脉冲/</source>
        <translation>pulses/</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>
端口: </source>
        <translation>
Port: </translation>
    </message>
    <message>
        <location line="+119"/>
        <source>是否确定删除以下程序文件？
%s</source>
        <translation>Delete these program files?
%s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请先勾选要删除的程序文件。</source>
        <translation>Please tick the program files to delete first.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序%s正在编辑中，请先关闭再删除。</source>
        <translation>Program %s is open in the editor; close it before deleting it.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%s 已存在，是否覆盖？</source>
        <translation>%s already exists. Overwrite it?</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>第%d行执行完毕</source>
        <translation>Line %d done</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>在第%d行的断点停止</source>
        <translation>Stopped at the breakpoint of line %d</translation>
    </message>
    <message>
        <location line="+423"/>
        <source>主线程%d的程序没有一起预览：%s</source>
        <translation>Main thread %d&apos;s programs are not in the preview: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>XY平面</source>
        <translation>XY plane</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>XZ平面</source>
        <translation>XZ plane</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>YZ平面</source>
        <translation>YZ plane</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>等轴测</source>
        <translation>Isometric</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>视图</source>
        <translation>View</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>适合窗口</source>
        <translation>Fit window</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>播放速度</source>
        <translation>Play speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>时间轴</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%.3f / %.3f 秒</source>
        <translation>%.3f / %.3f s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>第%d行</source>
        <translation>Line %d</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无运行行</source>
        <translation>No line running</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出开：%s</source>
        <translation>Outputs on: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出全关</source>
        <translation>All outputs off</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制器位置</source>
        <translation>Controller position</translation>
    </message>
    <message>
        <location line="+132"/>
        <source>多台下载…</source>
        <translation>Multi-download…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>控制器</source>
        <translation>Controller</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>固件</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>用时</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>设备ID</source>
        <translation>Device ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>重试失败的</source>
        <translation>Retry failed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载结果</source>
        <translation>Download results</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载信息</source>
        <translation>Download messages</translation>
    </message>
    <message>
        <location line="-464"/>
        <source>间隙补偿距离</source>
        <translation>Backlash distance</translation>
    </message>
    <message>
        <location line="+539"/>
        <source>使能补偿功能</source>
        <translation>Enable compensation</translation>
    </message>
    <message>
        <location line="-233"/>
        <source>轴：</source>
        <translation>Axis:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>等轴测第%d轴</source>
        <translation>Isometric axis %d</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>安装目录被占用</source>
        <translation>Installation folder in use</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>最多等待%1秒。</source>
        <translation>Waiting at most %1 seconds.</translation>
    </message>
    <message>
        <location line="+202"/>
        <source>设置间隙补偿</source>
        <translation>Set backlash compensation</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>取消线性补偿</source>
        <translation>Cancel linear compensation</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主动轴：</source>
        <translation>Master axis:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>从动轴：</source>
        <translation>Slave axis:</translation>
    </message>
    <message>
        <location line="-892"/>
        <source>位置偏差修正系数</source>
        <translation>Position error correction factor</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置偏差最大值</source>
        <translation>Maximum position error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置偏差修正值</source>
        <translation>Position error correction</translation>
    </message>
    <message>
        <location line="+891"/>
        <source>点动控制主动轴</source>
        <translation>Jog the master axis</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>轴%1</source>
        <translation>Axis %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择寄存器：</source>
        <translation>Choose register:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>寄存器名称：</source>
        <translation>Register name:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>寄存器地址：</source>
        <translation>Register address:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>宽度：</source>
        <translation>Width:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>轴号：</source>
        <translation>Axis no.:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>数据：</source>
        <translation>Data:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>读参数</source>
        <translation>Read parameter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写参数</source>
        <translation>Write parameter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>清空显示</source>
        <translation>Clear display</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>轴号</source>
        <translation>Axis no.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>执行指令</source>
        <translation>Run commands</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>从站设备：</source>
        <translation>Slave device:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>从机地址：</source>
        <translation>Slave address:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>整型</source>
        <translation>Integer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>单精度浮点型</source>
        <translation>Single float</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>数据类型：</source>
        <translation>Data type:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写数据</source>
        <translation>Write data</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>读数据</source>
        <translation>Read data</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令：</source>
        <translation>Commands:</translation>
    </message>
    <message>
        <location line="-154"/>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <location line="+155"/>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文本文件 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件保存失败！</source>
        <translation>The file could not be saved!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程1选择</source>
        <translation>Main thread 1 programs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程2选择</source>
        <translation>Main thread 2 programs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序%1：</source>
        <translation>Program %1:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生成zelExe文件</source>
        <translation>Build zelExe file</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生成文件名：</source>
        <translation>File name:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择zelExe文件</source>
        <translation>Choose zelExe file</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载zelExe程序</source>
        <translation>Download zelExe program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>下载当前系统配置</source>
        <translation>Download current settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>测试程序</source>
        <translation>Test program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>取消下载</source>
        <translation>Cancel download</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>提示信息：</source>
        <translation>Messages:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>3点圆弧</source>
        <translation>3-point arc</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>半径圆弧</source>
        <translation>Radius arc</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>角度圆弧</source>
        <translation>Angle arc</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆心圆弧</source>
        <translation>Centre arc</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择2个轴做平面圆弧。与这2个轴的对应的电机参数设置必须相同。</source>
        <translation>Choose 2 axes for a plane arc. The motor settings of the 2 axes must be the same.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>参与圆弧的轴：</source>
        <translation>Arc axes:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>起点位置：</source>
        <translation>Start point:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>终点位置：</source>
        <translation>End point:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>获取终点位置</source>
        <translation>Read end point</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>弧点位置：</source>
        <translation>Point on arc:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>获取弧点位置</source>
        <translation>Read point on arc</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>方向：</source>
        <translation>Direction:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>半径：</source>
        <translation>Radius:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆心角：</source>
        <translation>Central angle:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大于180度</source>
        <translation>over 180°</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>小于等于180度</source>
        <translation>180° or less</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>角度：</source>
        <translation>Angle:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>圆心位置：</source>
        <translation>Centre:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>运动到终点后停止</source>
        <translation>Stop at the end point</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>系统预设:</source>
        <translation>System preset:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>自定义速度:</source>
        <translation>Own speed:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>可选择其他轴与圆弧同步运动：</source>
        <translation>Other axes may move in step with the arc:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>获取各轴位置</source>
        <translation>Read axis positions</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>方式：</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令编辑</source>
        <translation>Instruction editing</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>当前指令：</source>
        <translation>Current instruction: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指令所在行：</source>
        <translation>Line of the instruction: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用手轮</source>
        <translation>Use handwheel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择轴：</source>
        <translation>Axis:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择倍率：</source>
        <translation>Step:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用点动控制轴运动</source>
        <translation>Move axes by jogging</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>当前坐标系：</source>
        <translation>Current coordinate system:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>备注：</source>
        <translation>Comment:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序选择</source>
        <translation>Choose programs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>目标:</source>
        <translation>Target:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>轴:</source>
        <translation>Axis:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>根据输入端口的状态，做相应的处理</source>
        <translation>Act on the state of an input port</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入状态：</source>
        <translation>Input state:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>检测时间：</source>
        <translation>Check time:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无操作</source>
        <translation>No operation</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>结束当前程序运行</source>
        <translation>End the current program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>跳转，目标行：</source>
        <translation>Jump, target line:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>有输入时：</source>
        <translation>On input:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>检测超时：</source>
        <translation>On time-out:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制选定的输出端口输出</source>
        <translation>Set the chosen output port</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出状态：</source>
        <translation>Output state:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开启或关闭模拟量输入（AD）控制功能。模拟量输入的电压范围是0V到10V。</source>
        <translation>Switch analog input (AD) control on or off. The analog input range is 0 V to 10 V.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>（目标控制器没有AD采样功能）</source>
        <translation>(the target controller has no AD input)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>通道:</source>
        <translation>Channel:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>通道%1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>状态:</source>
        <translation>State:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开启</source>
        <translation>On</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>功能:</source>
        <translation>Function:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入值保存到全局变量中</source>
        <translation>Store the input value in a global variable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制指定目标变化</source>
        <translation>Control a target</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>保存类型:</source>
        <translation>Store as:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>浮点型</source>
        <translation>Floating point</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>目标变化区间:</source>
        <translation>Target range:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>模拟量输入的电压变化区间(单位:V):</source>
        <translation>Analog input voltage range (V):</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制模块选择：</source>
        <translation>Control module:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：同一个控制模块只能控制一个目标。如果有多条指令使用同一个控制模块，则只有最后执行的控制有效。</source>
        <translation>Note: one control module controls one target. If several instructions use the same control module, only the last one run takes effect.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开启或关闭模拟量输出功能。模拟量输出电压的范围是-10V到+10V。</source>
        <translation>Switch analog output on or off. The analog output range is -10 V to +10 V.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>（目标控制器没有模拟量输出功能）</source>
        <translation>(the target controller has no analog output)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出值:</source>
        <translation>Output value:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>常量：</source>
        <translation>Constant:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量中的值</source>
        <translation>Value of a global variable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>跟随指定的目标变化而变化</source>
        <translation>Follow a chosen source</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>电压(V):</source>
        <translation>Voltage (V):</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>目标变动区间:</source>
        <translation>Source range:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>模拟量输出值变动区间(单位:V):</source>
        <translation>Analog output range (V):</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开启或关闭PWM输出功能。</source>
        <translation>Switch PWM output on or off.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>（目标控制器没有PWM输出功能）</source>
        <translation>(the target controller has no PWM output)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开启PWM功能</source>
        <translation>PWM on</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>关闭PWM功能</source>
        <translation>PWM off</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>有效极性:</source>
        <translation>Active polarity:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>占空比:</source>
        <translation>Duty cycle:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>频率:</source>
        <translation>Frequency:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>占空比% (范围 1 — 100)</source>
        <translation>Duty cycle % (1 — 100)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>占空比变量</source>
        <translation>Duty cycle variable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>频率 脉冲/秒(范围0 — 65536K)</source>
        <translation>Frequency pulses/s (0 — 65536K)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>频率变量</source>
        <translation>Frequency variable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>占空比变动区间:</source>
        <translation>Duty cycle range:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>频率变动区间:</source>
        <translation>Frequency range:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开启或关闭位置/位移比较输出功能。</source>
        <translation>Switch position/distance compare output on or off.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>功能状态:</source>
        <translation>Function:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>轴号:</source>
        <translation>Axis no.:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置/距离:</source>
        <translation>Position/distance:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量中的值：</source>
        <translation>Value of global variable:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>比较模式:</source>
        <translation>Compare mode:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>比较距离</source>
        <translation>Compare distance</translation>
    </message>
    <message>
        <location line="-1005"/>
        <source>比较位置</source>
        <translation>Compare position</translation>
    </message>
    <message>
        <location line="-415"/>
        <source>%1 到 %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1应为 %2 到 %3 之间的整数</source>
        <translation>%1 must be a whole number from %2 to %3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1应在 %2 之间</source>
        <translation>%1 must be within %2</translation>
    </message>
    <message>
        <location line="+206"/>
        <source>设置从机地址为 %lld 的设备中的 线圈寄存器 %d，其值为ID=%d的全局变量值。<byte value="xd"/>
  </source>
        <translation>On the slave device at address %lld, set coil register %d to the value of global variable ID=%d.<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置从机地址为 %lld 的设备中的 线圈寄存器 %d，其值为常数 %d。<byte value="xd"/>
  </source>
        <translation>On the slave device at address %lld, set coil register %d to the constant %d.<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置从机地址为 %lld 的设备中的 保持寄存器 %d，其值为ID=%d的全局变量值。<byte value="xd"/>
  </source>
        <translation>On the slave device at address %lld, set holding register %d to the value of global variable ID=%d.<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置从机地址为 %lld 的设备中的 保持寄存器 %d，其值为常数 %d。<byte value="xd"/>
  </source>
        <translation>On the slave device at address %lld, set holding register %d to the constant %d.<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>获取从机地址为 %lld 的设备中的 离散输入寄存器 %d 的值，保存到ID=%d的全局变量中<byte value="xd"/>
  </source>
        <translation>From the slave device at address %lld, read discrete input register %d into global variable ID=%d<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>获取从机地址为 %lld 的设备中的 线圈寄存器 %d 的值，保存到ID=%d的全局变量中<byte value="xd"/>
  </source>
        <translation>From the slave device at address %lld, read coil register %d into global variable ID=%d<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>获取从机地址为 %lld 的设备中的 保持寄存器 %d 的值，保存到ID=%d的全局变量中<byte value="xd"/>
  </source>
        <translation>From the slave device at address %lld, read holding register %d into global variable ID=%d<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>获取从机地址为 %lld 的设备中的 输入寄存器 %d 的值，保存到ID=%d的全局变量中<byte value="xd"/>
  </source>
        <translation>From the slave device at address %lld, read input register %d into global variable ID=%d<byte value="xd"/>
  </translation>
    </message>
    <message>
        <location line="+15"/>
        <source>%1：%2指向%3</source>
        <translation>%1: %2 points to %3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1：循环的开始行%2不在循环之前</source>
        <translation>%1: the loop start line %2 is not before the loop</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>第%1行的%2指向被删除的行</source>
        <translation>The %2 of line %1 points to a deleted line</translation>
    </message>
    <message>
        <location line="+236"/>
        <source>%1，不能生成</source>
        <translation>%1; cannot build</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>%1为%2，</source>
        <translation>%1: %2, </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1为%2。</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 台成功，%2 台未成功。</source>
        <translation>%1 succeeded, %2 did not succeed.</translation>
    </message>
    <message>
        <location line="+98"/>
        <source>型号 %1  版本 %2  参数配置 %3 字节  系统配置 %4 字节  程序 %5 字节</source>
        <translation>Model %1  Version %2  Parameters %3 bytes  System %4 bytes  Programs %5 bytes</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>组%1</source>
        <translation>Group %1</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>点步距</source>
        <translation>Step distance</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>变量%1的值</source>
        <translation>Value of variable %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>启动主线程%1选择的程序</source>
        <translation>Start the program chosen for main thread %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>停止主线程%1的循环启动</source>
        <translation>Stop the cyclic start of main thread %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择主线程%1启动程序为程序%2</source>
        <translation>Make program %2 the start program of main thread %1</translation>
    </message>
    <message>
        <location line="+81"/>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1， 别名：%2</source>
        <translation>%1, alias: %2</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>%1应为数字</source>
        <translation>%1 must be a number</translation>
    </message>
    <message>
        <location line="+147"/>
        <source>手轮轴选 %1</source>
        <translation>Handwheel axis %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正方向点动 %1</source>
        <translation>Jog positive %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负方向点动 %1</source>
        <translation>Jog negative %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1：选择手轮的倍率。</source>
        <translation>%1: chooses the handwheel step.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1：选择手轮控制的轴。</source>
        <translation>%1: chooses the axis the handwheel moves.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1：输入有效时此轴点动。</source>
        <translation>%1: jogs this axis while the input is active.</translation>
    </message>
    <message>
        <location line="+405"/>
        <source>输出端口输出的脉冲有效电平宽度:</source>
        <translation>Active width of the output pulse:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置延时时间，使程序暂停设定的时间</source>
        <translation>Set a delay: the program waits for the time set</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>延时时间：</source>
        <translation>Delay:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制程序的状态</source>
        <translation>Control the state of the programs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程1停止循环启动</source>
        <translation>Main thread 1 stop cyclic start</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程1退出程序运行</source>
        <translation>Main thread 1 exit program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程2停止循环启动</source>
        <translation>Main thread 2 stop cyclic start</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程2退出程序运行</source>
        <translation>Main thread 2 exit program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>数值：</source>
        <translation>Value:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>循环执行指定次数的循环体。由循环的起始行到此循环指令之间的所有指令为循环体。</source>
        <translation>Run the loop body a given number of times. The loop body is every instruction from the loop start line to this loop instruction.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>循环次数：</source>
        <translation>Loop count:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>固定次数：</source>
        <translation>Fixed count:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>由全局变量决定：</source>
        <translation>From a global variable:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>循环的起始行：</source>
        <translation>Loop start line:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注，输入的行号必须小于此循环指令所在的行号。</source>
        <translation>Note: the line number must be before the line of this loop instruction.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>调用已经编辑好的子程序。启动为子线程的程序中不能编辑有直线插补和圆弧插补指令。</source>
        <translation>Call a sub-program already written. A program started as a sub-thread must not hold linear or circular interpolation instructions.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>调用方式：</source>
        <translation>Call mode:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>调用的程序执行完毕后再继续运行下一条指令</source>
        <translation>Go on with the next instruction when the called program has finished</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>将调用程序启动为子线程(仅启动一次)</source>
        <translation>Start the called program as a sub-thread (once only)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>将调用程序启动为子线程(每次都启动)</source>
        <translation>Start the called program as a sub-thread (every time)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>调用程序：</source>
        <translation>Program:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>判断全局变量的值，并在条件成立时执行选择的操作。</source>
        <translation>Test the value of a global variable and act when the condition holds.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量：</source>
        <translation>Global variable:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>关系：</source>
        <translation>Relation:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>比较值：</source>
        <translation>Compare value:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>当全局变量的值与比较值的关系成立时</source>
        <translation>When the relation of the global variable and the compare value holds</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>跳转到第</source>
        <translation>jump to line</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>行执行</source>
        <translation>and go on</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>等待某个全局变量的值达到设定的条件。</source>
        <translation>Wait until a global variable meets the condition set.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量 ID：</source>
        <translation>Global variable ID:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>等待时间：</source>
        <translation>Wait time:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>在指定的等待时间内等待全局变量的值与比较值的关系成立。</source>
        <translation>Wait within the wait time until the relation of the global variable and the compare value holds.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不管关系是否成立，只要到达等待时间，都继续往下执行指令。</source>
        <translation>Whether the relation holds or not, go on when the wait time is over.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>直接跳转到指定的行执行指令。</source>
        <translation>Jump straight to the given line.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>行指令开始执行。</source>
        <translation> and go on from there.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置一个全局变量的值</source>
        <translation>Set the value of a global variable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设为常量：</source>
        <translation>To a constant:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设为变量与常量的加值： 变量1 ID</source>
        <translation>To variable plus constant: variable 1 ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设为2个变量的加值： 变量1 ID</source>
        <translation>To the sum of 2 variables: variable 1 ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设为2个变量的差值： 变量1 ID</source>
        <translation>To the difference of 2 variables: variable 1 ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设为2个变量的乘值： 变量1 ID</source>
        <translation>To the product of 2 variables: variable 1 ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设为变量与常量的乘值： 变量1 ID</source>
        <translation>To variable times constant: variable 1 ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设为2个变量的除值： 变量1 ID</source>
        <translation>To the quotient of 2 variables: variable 1 ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设为常量与变量的除值： 常量</source>
        <translation>To constant divided by variable: constant</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>变量1 ID：</source>
        <translation>Variable 1 ID:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>变量2 ID：</source>
        <translation>Variable 2 ID:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择全局变量1</source>
        <translation>Choose global variable 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择全局变量2</source>
        <translation>Choose global variable 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>(全局变量ID范围： 0 - 1023)</source>
        <translation>(global variable ID range: 0 - 1023)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备名称：</source>
        <translation>Device name:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>寄存器：</source>
        <translation>Register:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>操作：</source>
        <translation>Operation:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>将全局变量的值赋值给寄存器：</source>
        <translation>Write the value of a global variable to the register:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>将常量赋值给寄存器，常量：</source>
        <translation>Write a constant to the register, constant:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：如果从机不存在，程序运行到此指令时将报错。设备列表改变后，需要重新编辑此指令。</source>
        <translation>Note: if the slave does not exist, the program stops with an error at this instruction. Edit this instruction again after the device list changes.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>获取的值保存到全局变量：</source>
        <translation>Store the value read in global variable:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置控制器内部参数值。</source>
        <translation>Set a controller parameter.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择参数</source>
        <translation>Choose parameter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>参数值:</source>
        <translation>Parameter value:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动一个定时器，当定时时间到达时调用指定的子程序。定时到达后，定时器将被关闭。</source>
        <translation>Start a timer that calls the chosen sub-program when the time is up. The timer is then switched off.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>定时器ID：</source>
        <translation>Timer ID:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：定时器调用的子程序优先于主线程运行，子程序应尽快执行完毕。</source>
        <translation>Note: a sub-program called by a timer runs before the main threads and should end quickly.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择指定的轴做直线插补运动</source>
        <translation>Linear interpolation of the chosen axes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置或长度</source>
        <translation>Position or length</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择运动模式：</source>
        <translation>Motion mode:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>移动相对距离</source>
        <translation>Move by a relative distance</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>移动到指定位置</source>
        <translation>Move to a position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>获取位置</source>
        <translation>Read position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>运动到位后停止</source>
        <translation>Stop when in position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择一个轴移动到指定的位置，或移动指定的长度</source>
        <translation>Move one axis to a position or by a length</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>移动指定的长度:</source>
        <translation>Move by length:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>移动到指定位置:</source>
        <translation>Move to position:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>移动到预设的位置:</source>
        <translation>Move to preset position:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>长度：</source>
        <translation>Length:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置：</source>
        <translation>Position:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>预设位置：</source>
        <translation>Preset position:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>起始速度：</source>
        <translation>Start speed:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>终点速度：</source>
        <translation>End speed:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用全局变量来指定长度、位置或预设位置的编号</source>
        <translation>Take the length, position or preset position number from a global variable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ID：</source>
        <translation>ID:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用直线插补运动方式将选定的轴移动到预定的位置。</source>
        <translation>Move the chosen axes to a preset position by linear interpolation.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择移动的轴：</source>
        <translation>Axes to move:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>预设的定点位置编号：</source>
        <translation>Preset position number:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用全局变量设置的预设编号:</source>
        <translation>Preset number from a global variable:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择位置：</source>
        <translation>Position:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：全局变量的取值范围是1 - 32，如果取的是其他值，控制器将停止程序运行。</source>
        <translation>Note: the global variable must be 1 - 32; any other value stops the program on the controller.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动或者停止指定的轴做匀速运动，速度为0，表示停止匀速运动</source>
        <translation>Start or stop constant-speed motion of an axis; speed 0 stops it</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>匀速运动的轴：</source>
        <translation>Axis:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>运动方向：</source>
        <translation>Direction:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量设定的速度：</source>
        <translation>Speed from a global variable:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启用电子齿轮，设置从动轴跟随主动轴运动或停止跟随</source>
        <translation>Electronic gear: the slave axis follows the master axis, or stops following</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>脱离齿合</source>
        <translation>Disengage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>齿合</source>
        <translation>Engage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指定倍率：</source>
        <translation>Ratio:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量设定的倍率：</source>
        <translation>Ratio from a global variable:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>倍率：</source>
        <translation>Ratio:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：从动轴一旦执行了其他运动指令，将自动脱离电子齿轮运动。</source>
        <translation>Note: a slave axis leaves electronic gearing as soon as it runs another motion instruction.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动一个或多个轴按设定的搜零方式搜寻零点开关并重新确定当前坐标系的零点。</source>
        <translation>Home one or more axes with their homing mode, finding the home switch and setting the home of the current coordinate system again.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>只启动一个轴搜零：</source>
        <translation>Home one axis:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>同时启动多个轴搜零：</source>
        <translation>Home several axes at once:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意，系统设置所有轴都不能进行搜零操作。如要搜零，请设备厂家先设置可搜零的轴。</source>
        <translation>Note: the system settings allow no axis to home. To home, the machine builder must first set the axes that can home.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置龙门驱动功能。主动轴和从动轴的电机的所有设置必须相同。</source>
        <translation>Gantry drive. Every motor setting of master and slave axis must be the same.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置偏差修正系数：</source>
        <translation>Position error correction factor:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置偏差修正系数的取值范围：0 - 1.0。<byte value="xd"/>
如果系数取值为0则禁用位置偏差修正功能。</source>
        <translation>Range of the position error correction factor: 0 - 1.0.<byte value="xd"/>
A factor of 0 switches position error correction off.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置偏差最大值：</source>
        <translation>Maximum position error:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置偏差修正值：</source>
        <translation>Position error correction:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择从轴会导致主轴停止运动的错误：</source>
        <translation>Slave axis errors that stop the master axis:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正限位输入</source>
        <translation>Positive limit input</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>负限位输入</source>
        <translation>Negative limit input</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>位置误差超限</source>
        <translation>Position error over limit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>加速度超限</source>
        <translation>Acceleration over limit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>速度超限</source>
        <translation>Speed over limit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动指定的轴做匀速线速度运动。</source>
        <translation>Start constant surface speed motion of the chosen axis.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动线速度的轴：</source>
        <translation>Axis:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指定半径：</source>
        <translation>Radius:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量设置的半径</source>
        <translation>Radius from a global variable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指定轴的线速度由【设置匀速线速度】指令设置。</source>
        <translation>The surface speed of the axis is set by the [Set surface speed] instruction.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动时，根据设置的线速度和半径来计算旋转轴的旋转速度。</source>
        <translation>At start, the rotating speed follows from the surface speed and the radius set.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>停止指定轴的匀速运动或者线速度运动。</source>
        <translation>Stop the constant-speed or surface speed motion of the chosen axes.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>需要停止的轴：</source>
        <translation>Axes to stop:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置指定轴的线速度信息。</source>
        <translation>Set the surface speed of the chosen axis.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>基准线速度：</source>
        <translation>Reference surface speed:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>旋转部件的半径：</source>
        <translation>Radius of the rotating part:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>将选定轴的位置设置为指定值。</source>
        <translation>Set the position of the chosen axes to a given value.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置当前位置：</source>
        <translation>Set current position:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用常量：</source>
        <translation>Constant:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用全局变量，ID：</source>
        <translation>Global variable, ID:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：更改位置只改变当前坐标系中的位置。在临时坐标系中更改位置，不会影响其他坐标系。</source>
        <translation>Note: only the position in the current coordinate system changes. Changing the position in the temporary coordinate system leaves the other coordinate systems alone.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>立即改变控制器中轴的位置</source>
        <translation>Change the axis position in the controller now</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置系统使用新的坐标系。</source>
        <translation>Switch the system to another coordinate system.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>坐标系编号：</source>
        <translation>Coordinate system no.:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用全局变量设置的编号：</source>
        <translation>Number from a global variable:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>注意：全局变量的取值范围是1 - 10，如果取的是其他值，控制器将停止程序运行。</source>
        <translation>Note: the global variable must be 1 - 10; any other value stops the program on the controller.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>立即设置控制器中的坐标系为选择的坐标系</source>
        <translation>Switch the controller to the chosen coordinate system now</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>将指定轴的位置保存到一个全局变量中。</source>
        <translation>Store the position of the chosen axis in a global variable.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>需要保存位置的轴：</source>
        <translation>Axis whose position is stored:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量别名：</source>
        <translation>Global variable alias:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置和取消刀具长度补偿。</source>
        <translation>Set or cancel tool length compensation.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>取消刀补</source>
        <translation>Cancel tool compensation</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用刀补：</source>
        <translation>Use tool compensation:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用刀补的轴：</source>
        <translation>Axes with tool compensation:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择长度刀补编号：</source>
        <translation>Tool length compensation no.:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>全局变量设置刀补编号：</source>
        <translation>Compensation number from a global variable:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>默认名称</source>
        <translation>Default name</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新名称：</source>
        <translation>New name:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>变量编号：</source>
        <translation>Variable ID:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>别名：</source>
        <translation>Alias:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编码</source>
        <translation>Code</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>原名称：</source>
        <translation>Old name:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>确定要删除选择的设备吗？</source>
        <translation>Delete the chosen device?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备列表：</source>
        <translation>Devices:</translation>
    </message>
    <message>
        <location line="-1342"/>
        <source>：</source>
        <translation>:</translation>
    </message>
    <message>
        <location line="+1343"/>
        <source>功能</source>
        <translation>Function</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入端口</source>
        <translation>Input port</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>有效极性</source>
        <translation>Active polarity</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>映射设置</source>
        <translation>Mapping</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>功能：</source>
        <translation>Function:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入端口：</source>
        <translation>Input port:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择输入端口</source>
        <translation>Choose input port</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择一个功能，再选择映射到此功能的输入端口和它的有效极性。同一个输入端口不能映射到多个功能上。</source>
        <translation>Choose a function, then the input port mapped to it and its active polarity. One input port cannot be mapped to more than one function.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>启动设置</source>
        <translation>Start-up</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>特殊程序</source>
        <translation>Special programs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>选择程序</source>
        <translation>Choose program</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>RS232从站</source>
        <translation>RS232 slave</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RS485从站</source>
        <translation>RS485 slave</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>控制器作为从站</source>
        <translation>Controller as slave</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备号(1-247)</source>
        <translation>Device no. (1-247)</translation>
    </message>
    <message>
        <location line="-378"/>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <location line="+379"/>
        <source>控制器作为主站</source>
        <translation>Controller as master</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>422串口</source>
        <translation>422 port</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>485串口</source>
        <translation>485 port</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备号：控制器作为从站时，其他设备通过RS232或RS485串口访问控制器使用的地址，范围1到247。控制器作为主站时，通过485/422串口访问从站设备。</source>
        <translation>Device no.: as a slave, the address other devices use to reach the controller over RS232 or RS485, 1 to 247. As a master, the controller reaches slave devices over its 485/422 port.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编号</source>
        <translation>No.</translation>
    </message>
    <message>
        <location line="-554"/>
        <source>补偿值</source>
        <translation>Compensation</translation>
    </message>
    <message>
        <location line="+555"/>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>补偿值：</source>
        <translation>Compensation:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>刀具长度补偿：补偿值为正数时向负方向补偿。名称最多20个字符。</source>
        <translation>Tool length compensation: a positive value compensates in the negative direction. Names have at most 20 characters.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>项目</source>
        <translation>Item</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>内容</source>
        <translation>Content</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>获取坐标</source>
        <translation>Read coordinates</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>别名修改</source>
        <translation>Edit alias</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>找不到文件：%s</source>
        <translation>File not found: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不是文件：%s</source>
        <translation>Not a file: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法读取安装文件夹：%s</source>
        <translation>Cannot read the installation folder: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>找不到安装文件夹：%s</source>
        <translation>Installation folder not found: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不是文件夹：%s</source>
        <translation>Not a folder: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法写入文件：%s</source>
        <translation>Cannot write the file: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法读取文件：%s</source>
        <translation>Cannot read the file: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有第%d行（程序&quot;%s&quot;共%d行）。</source>
        <translation>There is no line %d (program &quot;%s&quot; has %d lines).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序名称不能用作文件名：%s</source>
        <translation>The program name cannot be used as a file name: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件不是zelExe程序文件或已损坏：%s</source>
        <translation>The file is no zelExe program file or is damaged: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>只能下载build文件夹中的zelExe文件：%s</source>
        <translation>Only zelExe files of the build folder can be downloaded: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有串口 COM%d。</source>
        <translation>There is no serial port COM%d.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件已经存在，是否覆盖？（覆盖请加 --force）</source>
        <translation>The file already exists. Overwrite it? (add --force to overwrite)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件夹不是空的：%s</source>
        <translation>The folder is not empty: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>找不到随安装提供的文件：%s</source>
        <translation>File delivered with the installation not found: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>演示安装已生成：%s</source>
        <translation>Demo installation written: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>已写入：%s</source>
        <translation>Written: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序文件含有无法写成文本的内容（附加数据的顺序或文件末尾多余的字节）：%s</source>
        <translation>The program file holds what cannot be written as text (the order of its extra data or bytes past its end): %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>轴名称  位置</source>
        <translation>Axis name  Position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输入：0x%04X%04X</source>
        <translation>Inputs: 0x%04X%04X</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出：0x%04X%04X%04X</source>
        <translation>Outputs: 0x%04X%04X%04X</translation>
    </message>
    <message>
        <location line="-573"/>
        <source>主线程%d：</source>
        <translation>Main thread %d: </translation>
    </message>
    <message>
        <location line="+574"/>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>暂停：</source>
        <translation>Pause: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  急停：</source>
        <translation>  E-stop: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>进给倍率：%0.2lf</source>
        <translation>Feed-rate override: %0.2lf</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>G%lld 是整数变量：%s 按整数保存。</source>
        <translation>G%lld is an integer variable: %s is stored as an integer.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有名为“%s”的寄存器。</source>
        <translation>No register named &quot;%s&quot;.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>相近的名称：</source>
        <translation>Similar names: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>未给出 --t1/--t2，生成已保存的程序选择：</source>
        <translation>No --t1/--t2 given, building the saved program selection: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%s主线程%d %s</source>
        <translation>%smain thread %d %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程%d已启动。</source>
        <translation>Main thread %d started.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程%d停止循环启动。</source>
        <translation>Main thread %d stopped cyclic start.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序包中没有可运行的程序：%s</source>
        <translation>The package holds no program to run: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>主线程1和主线程2的第1个程序都没有：没有可以预览的程序。</source>
        <translation>Neither main thread 1 nor main thread 2 has a first program: nothing to preview.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>预览结束：%.3f 秒，终点 %s</source>
        <translation>Preview finished: %.3f s, end point %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序 %u 第%d行的等待在预览中不会结束（%.3f 秒）。</source>
        <translation>The wait of program %u line %d never ends in the preview (%.3f s).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序 %u 第%d行无法执行：%s</source>
        <translation>Program %u line %d cannot run: %s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>预览超过 %.0f 秒，停在程序 %u 第%d行。</source>
        <translation>The preview ran over %.0f s and stopped at program %u line %d.</translation>
    </message>
</context>
<context>
    <name>zel::connection</name>
    <message>
        <location filename="../ui/connection_texts.h" line="+15"/>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>断开</source>
        <translation>Disconnect</translation>
    </message>
</context>
<context>
    <name>zel::dialogs</name>
    <message>
        <location filename="../ui/dialogs/io_flow_views.cpp" line="+75"/>
        <location line="+17"/>
        <location line="+39"/>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>zel::system</name>
    <message>
        <location filename="../ui/ui_language.cpp" line="+85"/>
        <source>跟随系统</source>
        <translation>Follow the system</translation>
    </message>
</context>
</TS>
